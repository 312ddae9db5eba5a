// Loading the largest database, one turn of play, and the autosave after a
// turn: its text, and the file written with and without the flush to the disk.
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "commands/turn_start.h"
#include "console/screen_console.h"
#include "database/adventure_loader.h"
#include "largest_adventure.h"
#include "play/autosave.h"
#include "scripted_run.h"
#include "solver/solver.h"

namespace fablemoor {
namespace {

void BM_LoadLargestDatabase(benchmark::State& state) {
  // The database is built and written before the loop, so the timing leaves that out.
  testing::TempDirectory directory;
  const std::string path = bench::LargestAdventure().Write(directory.Path(), "LARGEST") + ".ADV";
  // The loaded adventure is dropped at the end of each pass, so freeing it counts in the measured
  // time.
  for (auto _ : state) benchmark::DoNotOptimize(LoadAdventureDatabase(path, 250));
}
BENCHMARK(BM_LoadLargestDatabase)->Unit(benchmark::kMicrosecond);

// One game serves all iterations, so what a turn changes in its state carries over to the next.
void BM_OneTurn(benchmark::State& state, const char* command) {
  testing::TempDirectory directory;
  const std::string path = bench::LargestAdventure().Write(directory.Path(), "LARGEST") + ".ADV";
  const auto adventure = LoadAdventureDatabase(path, 250);
  VirtualScreen screen;
  testing::ScriptedKeyboard keyboard;
  ScreenConsole console(screen, keyboard);
  Game game(*adventure, console);
  for (auto _ : state) {
    // A turn uses up its typed keys, so the command is typed afresh for each pass.
    keyboard.Type(command);
    benchmark::DoNotOptimize(TurnStart(game));
  }
}
BENCHMARK_CAPTURE(BM_OneTurn, unknown_word, "XYZZY")->Unit(benchmark::kMicrosecond);
// THING7 is the noun of object 7, whereas XYZZY is no verb or noun in the database.
BENCHMARK_CAPTURE(BM_OneTurn, two_words, "PUSH THING7")->Unit(benchmark::kMicrosecond);

// A game well on: every table in use, and a full undo history whose
// neighbouring states differ in a few values, as turns leave them.
struct LongGame {
  LongGame() {
    for (int o = 1; o <= ObjectCount; ++o) state.ObjectPlace[o] = static_cast<std::int16_t>(o);
    for (int r = 1; r <= RuleCount; ++r) state.RuleFlag[r] = static_cast<std::int16_t>(r % 2);
    for (int p = 1; p <= PlaceCount; ++p) state.Visited[p] = 1;
    for (std::size_t k = 0; k < MaxAutosaveSteps; ++k) {
      UndoStep step{state, "TAKE THING" + std::to_string(k)};
      step.before.Here = static_cast<std::int16_t>(k % PlaceCount + 1);
      step.before.ObjectPlace[k % ObjectCount + 1] = -1;
      step.before.Score = static_cast<std::int16_t>(k);
      steps.push_back(step);
    }
    for (const UndoStep& step : steps) pointers.push_back(&step);
  }
  AutosaveHeader header{"0123456789abcdef", 4000, {12345, 60}, true};
  PlayState state;
  std::vector<UndoStep> steps;
  std::vector<const UndoStep*> pointers;
};

void BM_AutosaveText(benchmark::State& state) {
  const LongGame game;
  const std::span<const UndoStep* const> history(game.pointers.data(),
                                                 static_cast<std::size_t>(state.range(0)));
  std::string text;
  for (auto _ : state) {
    WriteAutosaveText(game.header, game.state, history, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_AutosaveText)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// The whole write of the file; `flush` says whether it waits for the disk.
void BM_AutosaveWrite(benchmark::State& state, bool flush) {
  const LongGame game;
  testing::TempDirectory directory;
  FileLayer layer = HostFileLayer();
  if (!flush) layer.fsync = [](int) { return 0; };
  AutosaveFile file(
      directory.Path(), game.header.identity, [](const std::string&) {}, layer);
  for (auto _ : state) file.Write(game.header, game.state, game.pointers);
  if (file.Stopped()) state.SkipWithError("the autosave could not be written");
}
BENCHMARK_CAPTURE(BM_AutosaveWrite, without_flush, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutosaveWrite, with_flush, true)->Unit(benchmark::kMicrosecond);

// The hint key on the demo, at the state after the first N commands of its
// walkthrough: each must answer well within a second.
void BM_DemoHint(benchmark::State& state) {
  const auto demo = LoadAdventureDatabase(FABLEMOOR_BINARY_DIR "/adventures/DEMO.ADV", 250);
  std::ifstream file(FABLEMOOR_SOURCE_DIR "/adventures/demo.walkthrough");
  std::vector<std::string> commands;
  for (std::string line;
       std::getline(file, line) && commands.size() < static_cast<std::size_t>(state.range(0));)
    if (!line.empty()) commands.push_back(line);
  const std::optional<PlayState> at = authoring::StateAfter(*demo, commands);
  if (!at) {
    state.SkipWithError("the walkthrough does not replay");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(authoring::FindHint(*demo, *at));
}
BENCHMARK(BM_DemoHint)->DenseRange(0, 44, 4)->Arg(44)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fablemoor

BENCHMARK_MAIN();
