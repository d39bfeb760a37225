// TransformName on names of about 40 characters, as a run meets them: with
// the default table and no character option, and with every option on. Then
// the repair of garbled names together with it, as the walk does them: a
// directory of 100 names studied, then each transformed; for names that need
// no repair and for garbled ones.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "engine/NameRepair.h"
#include "engine/NameTransform.h"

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

namespace {

const std::array<std::u16string, 5> kDirectoryNames = {
    u"Žluťoučký kůň úpěl ďábelské ódy",                  // Czech
    u"Пётр Ильич Чайковский - Щелкунчик",                // Russian
    u"IMG_20240817_153012 holiday beach",                // plain
    u"P²íliτ ºlu£ouƒk∞ kàσ úp╪l ╘ábelské ódy",           // 852 read as 437
    u"PĹ™Ă­liĹˇ ĹľluĹĄouÄŤkĂ˝ ĂşpÄ›l ÄŹĂˇbelskĂ© Ăłdy",  // UTF-8 read as 1250
};
constexpr int kPerDirectory = 100;

void BM_RepairAndTransform(benchmark::State& state) {
  const std::u16string& stem = kDirectoryNames[static_cast<std::size_t>(state.range(0))];
  std::vector<std::u16string> names;
  for (int i = 0; i < kPerDirectory; ++i)
    names.push_back(stem + u" " + std::u16string(1, static_cast<char16_t>(u'0' + i / 10)) +
                    std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u".jpg");
  std::vector<TRepairInput> inputs;
  for (const std::u16string& name : names) inputs.push_back({name, {}});
  const TRenameOptions options = Options(false);
  TNameTransformer transformer;
  transformer.BuildTable(options.Table);
  for (auto _ : state) {
    TNameRepair repair;
    repair.Study(inputs);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::u16string* repaired = repair.Repaired(i);
      TTransformResult result =
          transformer.TransformName(repaired ? *repaired : names[i], false, options);
      benchmark::DoNotOptimize(result);
    }
  }
  static const char* const kinds[] = {"czech", "russian", "plain", "852 read as 437",
                                      "UTF-8 read as 1250"};
  state.SetLabel(std::string(kinds[state.range(0)]) + ", per name");
  state.counters["per_name"] = benchmark::Counter(
      kPerDirectory, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RepairAndTransform)->DenseRange(0, 4);
