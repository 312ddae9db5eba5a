// Loading the largest database, and one turn of play.
#include <benchmark/benchmark.h>

#include "commands/turn_start.h"
#include "console/screen_console.h"
#include "database/adventure_loader.h"
#include "largest_adventure.h"
#include "scripted_run.h"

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

}  // namespace
}  // namespace fablemoor

BENCHMARK_MAIN();
