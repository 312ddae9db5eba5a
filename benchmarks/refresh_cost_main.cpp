// Plays the cycle workload on the virtual screen and brings a model 80x25
// terminal up to date as the full-screen face does: before every key when
// keys are typed one at a time, or once a turn when each command comes as a
// whole line; or never, for the game on the virtual screen alone. Run under
// callgrind by refresh_cost.sh, which takes the difference of two lengths of
// play; it also prints the bytes it would send.
// Usage: refresh-cost NAME keys|lines|none [--no-bce]   (the commands on stdin)
#include <cstring>
#include <deque>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/start_up.h"
#include "console/screen_console.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_view.h"

namespace fablemoor {
namespace {

// xterm's, or screen's without the erasing in colour.
TerminalAbilities Abilities(bool erase_in_colour) {
  TerminalAbilities abilities;
  abilities.erase_in_colour = erase_in_colour;
  abilities.repeat = erase_in_colour;
  return abilities;
}

// A face of the game's screen that paints a model terminal, without a title.
class RefreshingFace : public ScreenFace {
 public:
  RefreshingFace(bool by_key, bool refresh, bool erase_in_colour)
      : by_key_(by_key), refresh_(refresh), painter_(Abilities(erase_in_colour)) {
    palette_.colours = 256;
    for (int code = 0; code < 256; ++code) palette_.glyphs[code] = static_cast<char32_t>(code);
  }
  void Type(const std::string& line) {
    for (char c : line) keys_.push_back(static_cast<unsigned char>(c));
    keys_.push_back(keys::kEnter);
  }
  int ReadKey() override {
    if (keys_.empty()) throw InputExhausted();
    if (refresh_ && (by_key_ || line_start_)) Refresh();
    const int key = keys_.front();
    keys_.pop_front();
    line_start_ = key == keys::kEnter;
    return key;
  }
  std::optional<int> PollKey() override { return std::nullopt; }
  bool ShowsTitle() const override { return false; }
  std::size_t Bytes() const { return bytes_; }

 private:
  void Refresh() {
    const Frame& frame = composer_.Compose(Screen(), palette_, ScreenRows, ScreenColumns, view_);
    bytes_ += painter_.Paint(frame).size();
  }

  bool by_key_;
  bool line_start_ = true;
  bool refresh_;
  Palette palette_;
  ViewState view_;
  FrameComposer composer_;
  ScreenPainter painter_;
  std::deque<int> keys_;
  std::size_t bytes_ = 0;
};

}  // namespace
}  // namespace fablemoor

int main(int argc, char** argv) {
  using namespace fablemoor;
  if (argc < 3) {
    std::cerr << "usage: refresh-cost NAME keys|lines|none [--no-bce] <commands\n";
    return 2;
  }
  const bool by_key = std::strcmp(argv[2], "keys") == 0;
  const bool bce = !(argc > 3 && std::strcmp(argv[3], "--no-bce") == 0);
  RefreshingFace face(by_key, std::strcmp(argv[2], "none") != 0, bce);
  std::string line;
  int turns = 0;
  while (std::getline(std::cin, line)) {
    face.Type(line);
    ++turns;
  }
  CommandLine played;
  played.start.command_tail = argv[1];
  played.start.game.seed = 1;
  PlayAdventure(face, played);
  std::cout << turns << " turns, " << face.Bytes() << " bytes\n";
  return 0;
}
