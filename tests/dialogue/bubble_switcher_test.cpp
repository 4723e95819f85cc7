// The bubble switcher shows the player's frame for lines that begin with the player's name.

#include <optional>
#include <string>

#include "dialogue/chat_fixture.hpp"
#include "engine/assets/resources.hpp"
#include "game/variables/string_variable.hpp"

namespace {

TEST(BubbleSwitcher, ShowsThePlayersFrameExactlyForLinesBeginningWithTheName) {
  struct Case {
    std::optional<std::string> name;
    const char* line;
    bool player;
  };
  const Case cases[] = {
      {"Player:", "Player: hi", true},
      {"Player:", "Mia: hi", false},
      {"Player:", " Player: hi", false},
      {"Player:", "player: hi", false},
      {"", "Mia: hi", true},  // an empty name begins every line
      {"", "", true},
      {std::nullopt, "Player: hi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.value_or("(null)")) + " / " + c.line);
    test::ChatWorld w;
    auto* name = engine::Resources::load<common::variables::StringVariable>("player_name");
    ASSERT_NE(name, nullptr);
    name->SetValue(c.name);
    w.switcher().OnLineUpdated(c.line);
    EXPECT_EQ(w.object("Player Frame").activeSelf(), c.player);
    EXPECT_EQ(w.object("Other Frame").activeSelf(), !c.player);
  }
}

}  // namespace
