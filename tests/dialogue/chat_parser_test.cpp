// The chat presenter on a fixed frame step: player lines at once, the other character's after a
// pause and a typing indicator, inline images, clearing, and the timed endings.

#include <string>
#include <vector>

#include "dialogue/chat_fixture.hpp"
#include "engine/assets/resources.hpp"
#include "engine/render/sprite.hpp"

// Lets the scene reader create the probe from the "ChatProbe" entry in the fixture's document.
ENGINE_REGISTER(test::ChatProbe, "ChatProbe")

namespace {

using test::ChatWorld;
constexpr double kFrame = ChatWorld::kDt;

TEST(ChatParser, APlayerLineIsPostedAtOnceWithoutTypingOrScrolling) {
  struct Case {
    const char* line;
    const char* shown;
  };
  const Case cases[] = {
      {"Player: Hello", "Hello"},
      {"Player:Hello", "Hello"},
      {"So Player: I said Player:no", "So I said no"},
      {"Player: Player: twice", "twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Bubbles and probe counts add up within a world, so each case gets its own.
    ChatWorld w;
    w.line(c.line);
    // No frame is run between sending and looking, which is what shows that the line is posted at
    // once.
    const ChatWorld::Seen s = w.only();
    EXPECT_EQ(s.kind, "Player Bubble");
    EXPECT_FALSE(s.typing);
    EXPECT_TRUE(s.message);
    EXPECT_EQ(s.text, c.shown);
    EXPECT_EQ(w.probe().count["posted"], 1);
    w.run(0.5);
    // A vertical position of 1 is the top of the scroll view and 0 the bottom.
    EXPECT_EQ(w.scroll().normalizedPosition().y, 1.f) << "player messages do not scroll";
    EXPECT_EQ(w.bubbles().size(), 1u);
  }
}

TEST(ChatParser, AnOtherLineWaitsThenTypesForTheCurvesTimeAtItsLength) {
  // The fixture's curve is 0.1 s per character; the length counts characters, not bytes.
  struct Case {
    const char* line;
    double typing;
  };
  // "Grüße" has 5 characters but 7 bytes in UTF-8; counting bytes would give 0.7 s instead of 0.5
  // s.
  const Case cases[] = {{"Hello", 0.5}, {"Grüße", 0.5}, {"Good morning, you", 1.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ChatWorld w;
    const double sent = w.now();
    w.line(c.line);
    // The checks sit two frames either side of each change. This one stops two frames before the
    // 0.3 s pause ends and the next run goes two frames past it, so a frame of rounding does not
    // matter.
    w.run(0.3 - 2 * kFrame);
    EXPECT_TRUE(w.bubbles().empty()) << "nothing during the pause";
    w.run(4 * kFrame);
    ChatWorld::Seen s = w.only();
    EXPECT_EQ(s.kind, "Other Bubble");
    EXPECT_TRUE(s.typing);
    EXPECT_FALSE(s.message);
    EXPECT_EQ(w.probe().count["posted"], 0);

    // The clock already stands two frames past the pause, so taking off four frames lands two
    // frames before the typing ends.
    w.run(c.typing - 4 * kFrame);
    EXPECT_TRUE(w.only().typing) << "still typing just before the curve's time";
    w.run(4 * kFrame);
    s = w.only();
    EXPECT_FALSE(s.typing);
    EXPECT_TRUE(s.message);
    EXPECT_EQ(s.text, c.line);
    ASSERT_EQ(w.probe().count["posted"], 1);
    // Events can only fall on a frame, so the time may be off by about one. "Hello" is due 0.3 +
    // 0.5 = 0.8 s after it was sent.
    EXPECT_NEAR(w.probe().at["posted"] - sent, 0.3 + c.typing, 1.5 * kFrame);
    // The scroll is given time to finish after the message appears.
    w.run(0.3);
    EXPECT_EQ(w.scroll().normalizedPosition().y, 0.f) << "scrolled to the bottom";
  }
}

TEST(ChatParser, InlineImageMarkupShowsTheSpriteAndTakesTheTagsOut) {
  struct Case {
    const char* line;
    const char* text;
    bool textShown;
    const char* sprite;  ///< null: no image shown
  };
  const Case cases[] = {
      {"Look _image_cat_/image_", "Look ", true, "cat"},
      {"_image_cat_/image_", "", false, "cat"},
      {"Look _image__/image_", "Look ", true, nullptr},
      {"Look _image_cat", "Look _image_cat", true, nullptr},
      {"Look cat_/image_", "Look cat_/image_", true, nullptr},
      {"Look _image_no_such_sprite_/image_", "Look ", true, nullptr},
      // A closing tag before the opening one is no markup.
      {"a _/image_ b _image_cat", "a _/image_ b _image_cat", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ChatWorld w;
    // The player prefix gets the bubble posted at once, so the markup can be checked without
    // stepping frames.
    w.line(std::string("Player: ") + c.line);
    const ChatWorld::Seen s = w.only();
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.textShown, c.textShown);
    const engine::render::Sprite* expected =
        c.sprite ? engine::Resources::load<engine::render::Sprite>(c.sprite) : nullptr;
    // Without this check a failed load would give null, which equals the hidden image's null, and
    // the case would pass for the wrong reason.
    if (c.sprite) {
      EXPECT_NE(expected, nullptr);
    }
    EXPECT_EQ(s.image, expected);
  }
}

// The first bubble is due at 0.3 s and the second at 0.4 s. The first ends typing at 0.5 s, after
// the 0.2 s of "Hi", but shows the text that was current when it appeared. The second types 14
// characters, until 1.8 s.
TEST(ChatParser, ALineArrivingBeforeTheBubbleAppearsIsTheOneShown) {
  ChatWorld w;
  w.line("Hi");  // 0.2 s of typing
  w.run(0.1);
  w.line("Are you there?");
  w.run(0.25);
  ASSERT_EQ(w.bubbles().size(), 1u);
  EXPECT_EQ(w.seen(*w.bubbles()[0]).text, "Are you there?");
  // This reaches 0.55 s, after the first bubble's typing has ended and while the second's is still
  // going.
  w.run(0.2);
  // The first bubble keeps the typing time of its own line.
  EXPECT_FALSE(w.seen(*w.bubbles()[0]).typing);
  ASSERT_EQ(w.bubbles().size(), 2u);
  EXPECT_TRUE(w.seen(*w.bubbles()[1]).typing);
  w.run(1.5);
  for (engine::SceneObject* b : w.bubbles()) EXPECT_EQ(w.seen(*b).text, "Are you there?");
  EXPECT_EQ(w.probe().count["posted"], 2);
}

TEST(ChatParser, ClearChatRemovesEveryBubbleAndOneStillTypingIsNeverPosted) {
  ChatWorld w;
  w.line("Player: first");
  // At 26 characters this would be posted at 0.3 + 2.6 = 2.9 s. The chat is cleared at 0.5 s and
  // watched for 3 s more, past that moment.
  w.line("second, a long one to type");
  w.run(0.5);
  ASSERT_EQ(w.bubbles().size(), 2u);
  w.chat().ClearChat();
  // Cleared bubbles leave the content at the end of a frame, so one has to run before counting.
  w.frames(1);
  EXPECT_TRUE(w.bubbles().empty());
  w.run(3);
  EXPECT_EQ(w.probe().count["posted"], 1) << "only the player's line was posted";
  EXPECT_TRUE(w.log.errors().empty());

  w.line("Player: again");
  EXPECT_EQ(w.only().text, "again");
}

TEST(ChatParser, WinAndLoseRaiseTheirEventThenCompleteAfterTheirWait) {
  struct Case {
    const char* command;
    const char* raised;
    double wait;  ///< the fixture's _winWaitTime or _loseWaitTime
  };
  const Case cases[] = {{"win", "win", 0.7}, {"lose", "lose", 1.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ChatWorld w;
    const double sent = w.now();
    w.chat().ParseCommand(c.command);
    w.run(1.5 - 2 * kFrame);
    EXPECT_EQ(w.probe().count[c.raised], 0);
    // This ends two frames after completion is due: 2.2 s for a win and 2.6 s for a loss.
    w.run(c.wait + 4 * kFrame);
    ASSERT_EQ(w.probe().count[c.raised], 1);
    ASSERT_EQ(w.probe().count["complete"], 1);
    EXPECT_NEAR(w.probe().at[c.raised] - sent, 1.5, 1.5 * kFrame);
    EXPECT_NEAR(w.probe().at["complete"] - sent, 1.5 + c.wait, 1.5 * kFrame);
    // The sum covers both names, so it also shows that the opposite ending was not raised.
    EXPECT_EQ(w.probe().count["win"] + w.probe().count["lose"], 1);
  }
}

TEST(ChatParser, OnlyTheExactLowerCaseCommandsStartAnEnding) {
  ChatWorld w;
  // Commands are compared whole, with no trimming or change of case, so an extra space or a longer
  // word does not match.
  for (const char* other : {"Win", "WIN", "Lose", "win ", " lose", "winner", ""})
    w.chat().ParseCommand(other);
  // Longer than the slower ending, which would complete at 2.6 s.
  w.run(5);
  EXPECT_TRUE(w.probe().count.empty());
}

TEST(ChatParser, MissingTemplatesAreReportedOnceAndPostNothing) {
  ChatWorld w([](test::Json& doc) {
    auto& parser = doc["objects"][3]["components"][0];
    parser.erase("_playerChat");
    parser.erase("_otherChat");
  });
  // Several lines from each speaker are needed to show that a report is not repeated on the next
  // attempt.
  for (int i = 0; i < 3; ++i) {
    w.line("Player: mine");
    w.line("theirs");
  }
  // "theirs" would be posted 0.3 + 0.6 = 0.9 s after sending, so this covers the delayed path as
  // well.
  w.run(2);
  EXPECT_TRUE(w.bubbles().empty());
  EXPECT_EQ(w.probe().count["posted"], 0);
  int playerLines = 0, otherLines = 0;
  for (const std::string& e : w.log.errors()) {
    if (e.find("_playerChat") != std::string::npos) ++playerLines;
    if (e.find("_otherChat") != std::string::npos) ++otherLines;
  }
  EXPECT_EQ(playerLines, 1);
  EXPECT_EQ(otherLines, 1);
}

}  // namespace
