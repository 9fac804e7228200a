// Symbol tables on a shared base: the predefined symbols keep their fixed ids, further shared
// names follow them, and each table's own names follow the base without reaching other tables.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"

using quorvane::SharedSymbols;
using quorvane::Symbol;
using quorvane::SymbolTable;

TEST(SymbolTable, SharedNamesFollowThePredefinedOnesOnce) {
    const std::vector<std::string_view> extra = {"alpha", "__init__", "beta", "alpha"};
    SharedSymbols base(extra);
    EXPECT_EQ(base.size(), quorvane::sym::PREDEFINED_COUNT + 2);
    SymbolTable table(base);
    EXPECT_EQ(table.intern("__init__"), quorvane::SYM___init__);
    EXPECT_EQ(table.intern("alpha").id, quorvane::sym::PREDEFINED_COUNT);
    EXPECT_EQ(table.intern("beta").id, quorvane::sym::PREDEFINED_COUNT + 1);
    EXPECT_EQ(table.text(Symbol{quorvane::sym::PREDEFINED_COUNT + 1}), "beta");
}

TEST(SymbolTable, OwnNamesStayInTheirTable) {
    SharedSymbols base(std::vector<std::string_view>{"shared"});
    SymbolTable first(base), second(base);
    const Symbol mine = first.intern("mine");
    EXPECT_EQ(mine.id, base.size());
    EXPECT_EQ(first.intern("mine"), mine);
    Symbol found;
    EXPECT_TRUE(first.find("mine", found));
    EXPECT_EQ(found, mine);
    EXPECT_FALSE(second.find("mine", found));
    EXPECT_TRUE(second.find("shared", found));
    EXPECT_EQ(second.intern("other").id, base.size());
    EXPECT_EQ(first.text(mine), "mine");
    EXPECT_EQ(second.text(Symbol{base.size()}), "other");
}

// An empty name (a timezone's "") may be a table's first own name, before it has any storage:
// the sanitizers refuse copying it to nowhere.
TEST(SymbolTable, AnEmptyNameMayComeFirst) {
    SymbolTable table;
    const Symbol empty = table.intern("");
    const Symbol next = table.intern("zone");
    EXPECT_EQ(table.intern(""), empty);
    EXPECT_EQ(table.text(empty), "");
    EXPECT_EQ(table.text(next), "zone");
}

TEST(SymbolTable, ManyNamesOfEveryLengthKeepTheirIdsAndTexts) {
    SymbolTable table;
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back(std::string(i % 300, 'x') + std::to_string(i));
    names.push_back("");
    names.push_back(std::string(5000, 'y'));
    std::vector<Symbol> ids;
    for (const std::string& n : names) ids.push_back(table.intern(n));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(table.intern(names[i]), ids[i]);
        EXPECT_EQ(table.text(ids[i]), names[i]);
    }
    EXPECT_EQ(table.size(), quorvane::sym::PREDEFINED_COUNT + names.size());
}

// Counted names released out of order leave every other name findable (the index closes the
// gaps its probe chains run through), give their ids to the next new names (those at the end
// of the table go at once), and keep the ids of the others; a lookup of a counted name's text
// pins it.
TEST(SymbolTable, ReleasedCountedNamesLeaveTheOthersFindable) {
    SymbolTable table;
    std::vector<std::string> names;
    std::vector<Symbol> ids;
    for (int i = 0; i < 4000; ++i) {
        names.push_back("n" + std::to_string(i));
        bool made = false;
        ids.push_back(table.intern_counted(names.back(), made));
        EXPECT_TRUE(made);
        table.hold(ids.back());
    }
    const std::size_t full = table.size();
    Symbol found;
    EXPECT_TRUE(table.find(names[10], found));
    for (int i = 1; i < 4000; i += 3) table.release(ids[i]);
    EXPECT_EQ(table.size(), full);
    for (int i = 0; i < 4000; ++i) {
        if (i % 3 == 1 && i != 10) {
            EXPECT_FALSE(table.find(names[i], found)) << names[i];
            continue;
        }
        bool made = true;
        EXPECT_EQ(table.intern_counted(names[i], made), ids[i]);
        EXPECT_FALSE(made);
        EXPECT_EQ(table.text(ids[i]), names[i]);
    }
    for (int i = 3999; i >= 3000; --i) table.release(ids[i]);
    EXPECT_EQ(table.size(), ids[2999].id + 1);
    // The 1,999 released places are taken again before the table grows.
    std::vector<bool> taken(full, false);
    for (int i = 0; i < 1999; ++i) {
        bool made = false;
        const Symbol s = table.intern_counted("again" + std::to_string(i), made);
        EXPECT_TRUE(made);
        ASSERT_LT(s.id, full);
        EXPECT_FALSE(taken[s.id]);
        taken[s.id] = true;
        EXPECT_EQ(table.text(s), "again" + std::to_string(i));
    }
    EXPECT_EQ(table.size(), full);
    EXPECT_EQ(table.intern("beyond").id, full);
    for (int i = 0; i < 3000; i += 3) EXPECT_EQ(table.text(ids[i]), names[i]);
}

TEST(SymbolTable, ManyNamesReleasedTogetherGoAPieceAtATime) {
    SymbolTable table;
    std::vector<Symbol> ids;
    for (int i = 0; i < 50000; ++i) {
        bool made = false;
        ids.push_back(table.intern_counted("k" + std::to_string(i), made));
        table.hold(ids.back());
    }
    // Released last first, the names made last go back with their ids: the table shrinks as
    // the pieces are released.
    table.release_each(std::vector<Symbol>(ids));
    EXPECT_GT(table.size(), ids.front().id);
    EXPECT_LT(table.size(), ids.back().id + 1);
    std::size_t pieces = 0;
    while (table.release_piece()) ++pieces;
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(table.size(), ids.front().id);
    // A few are released at once.
    bool made = false;
    const Symbol one = table.intern_counted("one", made);
    table.hold(one);
    table.release_each({one});
    EXPECT_EQ(table.size(), one.id);
    EXPECT_FALSE(table.release_piece());
}
