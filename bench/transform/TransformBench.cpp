// TransformName on names of about 40 characters, as a run meets them: with
// the default table and no character option, and with every option on.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "NameTransform.h"

namespace {

const std::array<std::u16string, 3> kNames = {
    u"Žluťoučký kůň úpěl ďábelské ódy (2).jpg",     // Czech
    u"Пётр Ильич Чайковский - Щелкунчик 01.mp3",    // Russian
    u"IMG_20240817_153012 holiday beach 0042.JPG",  // plain
};

TRenameOptions Options(bool everyOption) {
  TRenameOptions options = TRenameOptions::Defaults();
  options.UseTable = true;
  if (everyOption) {
    // All at once, as the stored settings may hold them: the window's pairs
    // then switch each other off, which the transformation still has to test.
    options.RenameDir = options.ReplaceSpace = options.NonAlphaNum = true;
    options.RemoveUnderline = options.ReplaceUnderline = options.RemoveSpace = true;
    options.ToUpperCase = options.ToLowerCase = true;
  }
  return options;
}

void BM_TransformName(benchmark::State& state) {
  const std::u16string& name = kNames[static_cast<std::size_t>(state.range(0))];
  const TRenameOptions options = Options(state.range(1) != 0);
  TNameTransformer transformer;
  transformer.BuildTable(options.Table);
  for (auto _ : state) {
    TTransformResult result = transformer.TransformName(name, false, options);
    benchmark::DoNotOptimize(result);
  }
  state.SetLabel(std::string(state.range(0) == 0   ? "czech"
                             : state.range(0) == 1 ? "russian"
                                                   : "plain") +
                 (state.range(1) != 0 ? ", every option" : ", default") + ", " +
                 std::to_string(name.size()) + " chars");
}

}  // namespace

BENCHMARK(BM_TransformName)->ArgsProduct({{0, 1, 2}, {0, 1}});
