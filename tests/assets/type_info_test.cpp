// Reflected fields and methods reach the right member however the class is laid out: members of
// a second base (which sits at an offset in the object), fields taken over through a chain of
// base classes, and methods called through a base's description.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/read_context.hpp"
#include "engine/assets/reflect.hpp"

namespace type_info_test {

struct Padding {
  virtual ~Padding() = default;
  double filler[3] = {0, 0, 0};
};

struct Scores {
  int points = 0;
  std::string owner = "none";
  void AddPoints(int n) { points += n; }
  void Rename(std::string to) { owner = std::move(to); }
  static void reflect(engine::TypeInfo<Scores>& t) {
    t.field("points", &Scores::points)
        .field("owner", &Scores::owner)
        .method("AddPoints", &Scores::AddPoints)
        .method("Rename", &Scores::Rename);
  }
};

// Scores lies behind Padding, so its members are not at the start of a Board.
struct Board : Padding, Scores {
  float speed = 1;
  static void reflect(engine::TypeInfo<Board>& t) {
    t.base<Scores>().field("speed", &Board::speed).field("ownerAgain", &Board::owner);
  }
};

struct BigBoard : Board {
  bool big = false;
  static void reflect(engine::TypeInfo<BigBoard>& t) {
    t.base<Board>().field("big", &BigBoard::big);
  }
};

const engine::MethodInfo& method(const engine::TypeDescriptor& type, const std::string& name) {
  auto found = type.findMethods(name);
  EXPECT_EQ(found.size(), 1u) << name;
  return *found.at(0);
}

TEST(TypeInfo, FieldsAndMethodsOfBasesReachTheirMembers) {
  auto& registry = engine::TypeRegistry::instance();
  const engine::TypeDescriptor& type = registry.describe<BigBoard>();
  BigBoard board;
  engine::ReadContext ctx("assets/board.json", nullptr);
  engine::detail::readRecord(
      &board, type,
      engine::Json::parse(R"({"points": 4, "owner": "ada", "speed": 2.5, "big": true})"), ctx);
  EXPECT_EQ(ctx.errorCount(), 0u);
  EXPECT_EQ(board.points, 4);
  EXPECT_EQ(board.owner, "ada");
  EXPECT_EQ(board.speed, 2.5f);
  EXPECT_TRUE(board.big);
  EXPECT_EQ(board.filler[0], 0.0);  // nothing written over the first base
  EXPECT_EQ(board.filler[2], 0.0);

  // A base's member named through the derived class.
  engine::detail::readRecord(&board, type, engine::Json::parse(R"({"ownerAgain": "bo"})"), ctx);
  EXPECT_EQ(board.owner, "bo");

  EXPECT_TRUE(method(type, "AddPoints").invoke(&board, engine::MethodArg{3}));
  EXPECT_EQ(board.points, 7);
  EXPECT_TRUE(method(type, "Rename").invoke(&board, engine::MethodArg{std::string("cy")}));
  EXPECT_EQ(board.owner, "cy");
  // An argument that does not convert is refused, and the member is left alone.
  EXPECT_FALSE(method(type, "Rename").invoke(&board, engine::MethodArg{5}));
  EXPECT_EQ(board.owner, "cy");

  // A wrong value is reported with its field and changes nothing.
  engine::detail::readRecord(&board, type, engine::Json::parse(R"({"points": "many"})"), ctx);
  EXPECT_EQ(ctx.errorCount(), 1u);
  EXPECT_EQ(board.points, 7);
}

}  // namespace type_info_test
