/*
 * Builds the default conversion table once, on the first call, and gives every caller the same
 * read-only list.
 */
#include "options/DefaultTable.h"

const std::vector<std::u16string>& DefaultTable() {
  // Both Ж and З become Z, so a converted name cannot be turned back by the table; "Ъ=" has
  // nothing after the sign.
  static const std::vector<std::u16string> lines = {
      u"А=A",  u"Б=B", u"В=V", u"Г=G", u"Д=D",  u"Е=E", u"Ё=Jo", u"Ж=Z", u"З=Z", u"И=I",  u"Й=J",
      u"К=K",  u"Л=L", u"М=M", u"Н=N", u"О=O",  u"П=P", u"Р=R",  u"С=S", u"Т=T", u"У=U",  u"Ф=F",
      u"Х=Ch", u"Ц=C", u"Ч=C", u"Ш=S", u"Щ=Sc", u"Ъ=",  u"Ы=Y",  u"Ь=",  u"Э=E", u"Ю=Ju", u"Я=Ja",
      u"а=a",  u"б=b", u"в=v", u"г=g", u"д=d",  u"е=e", u"ё=jo", u"ж=z", u"з=z", u"и=i",  u"й=j",
      u"к=k",  u"л=l", u"м=m", u"н=n", u"о=o",  u"п=p", u"р=r",  u"с=s", u"т=t", u"у=u",  u"ф=f",
      u"х=ch", u"ц=c", u"ч=c", u"ш=s", u"щ=sc", u"ъ=",  u"ы=y",  u"ь=",  u"э=e", u"ю=ju", u"я=ja",
  };
  return lines;
}
