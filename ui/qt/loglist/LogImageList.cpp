#include "ui/qt/loglist/LogImageList.h"

#include <QPainter>
#include <QRect>

#include "ui/window/LogList.h"

// A resource compiled into a static library is only linked in when
// something names it. Q_INIT_RESOURCE declares the resource's function in
// the enclosing namespace, so this one stays outside the anonymous one.
static void InitResources() { Q_INIT_RESOURCE(loglist); }

namespace {

QIcon LoadImage(const QString& name) {
  QIcon image;
  image.addFile(QStringLiteral(":/loglist/images/%1.png").arg(name));
  image.addFile(QStringLiteral(":/loglist/images/%1@2x.png").arg(name));
  return image;
}

}  // namespace

TLogImageList::TLogImageList() {
  InitResources();
  FImages[ImageIndex(lkDirRenamed)] = LoadImage(QStringLiteral("dir-renamed"));
  FImages[ImageIndex(lkFileRenamed)] = LoadImage(QStringLiteral("file-renamed"));
  FImages[ImageIndex(lkFailed)] = LoadImage(QStringLiteral("failed"));
}

void TLogImageList::Draw(QPainter* painter, QPoint topLeft, TLogKind kind) const {
  FImages.at(ImageIndex(kind)).paint(painter, QRect(topLeft, QSize(kImageSize, kImageSize)));
}
