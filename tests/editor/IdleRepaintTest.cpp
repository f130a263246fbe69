// An open editor left alone repaints nothing but its meters and lamps. Repaints are caught where
// JUCE reports them: every repaint inside the editor invalidates the editor's cached image.
#include "EditorFixture.h"

namespace
{
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        everything = true;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return true;
    }
    void releaseResources() override {}

    bool everything = false;
    juce::RectangleList<int> areas;
};
} // namespace

TEST_F(EditorFixture, AnIdleEditorRepaintsOnlyMetersAndLamps)
{
    auto& e = editor();
    e.setVisible(true);
    pumpMessages(1500); // opening work settles: posted listener calls, the first display check
    auto* recorder = new RepaintRecorder;
    e.setCachedComponentImage(recorder); // the editor owns it from here
    recorder->everything = false;        // installing it repaints once

    pumpMessages(2000);
    EXPECT_FALSE(recorder->everything);
    EXPECT_TRUE(recorder->areas.isEmpty()) << recorder->areas.getBounds().toString();

    // A published peak repaints its meter and nothing else.
    processor.getGuiState().setProperty("inputPeakL", 0.5f, nullptr);
    ASSERT_FALSE(recorder->areas.isEmpty());
    EXPECT_TRUE(e.getMeter(0).getBoundsInParent().contains(recorder->areas.getBounds()))
        << recorder->areas.getBounds().toString();
}
