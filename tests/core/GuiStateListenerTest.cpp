/*
 * Checks, on a juce::ValueTree, which handlers a GuiStateListener calls and which value it hands
 * them.
 */
#include "core/gui_state/GuiStateListener.h"

#include <gtest/gtest.h>

TEST(GuiStateListener, CallsOnlyItsOwnHandlersAndOnlyOnChange)
{
    juce::ValueTree tree("GuiState");
    std::vector<juce::String> calls;
    GuiStateHandlers first{{"a", [&](const juce::var& v) { calls.push_back("first a=" + v.toString()); }}};
    GuiStateHandlers second{{"b", [&](const juce::var& v) { calls.push_back("second b=" + v.toString()); }}};
    // Both listeners watch the same tree, so each one hears of every change and has to pass over
    // the properties its own handlers lack.
    GuiStateListener one(tree, first), two(tree, second);

    tree.setProperty("a", 1, nullptr);
    tree.setProperty("a", 1, nullptr); // unchanged: no call
    tree.setProperty("b", 2, nullptr);
    tree.setProperty("unhandled", 3, nullptr);

    EXPECT_EQ(calls, (std::vector<juce::String>{"first a=1", "second b=2"}));
}

TEST(GuiStateListener, AChildTreePropertyIsAnsweredWithTheTopTreesValue)
{
    juce::ValueTree tree("GuiState"), child("Child");
    tree.appendChild(child, nullptr);
    // Starts as text, so that a void value at the end proves the handler ran: the top tree has no
    // "a".
    juce::var seen = "unset";
    GuiStateHandlers handlers{{"a", [&](const juce::var& v) { seen = v; }}};
    GuiStateListener listener(tree, handlers);
    child.setProperty("a", 5, nullptr);
    EXPECT_TRUE(seen.isVoid());
}
