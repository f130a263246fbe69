// Renders a few of the kit's widgets and pages to PNG files, for a look by eye:
//   ui_snapshots <folder>
#include "GateProcessor.h"
#include "TestProduct.h"
#include "ui/popups/TWAboutWindow.h"
#include "ui/settings/TWGateSettings.h"
#include "ui/settings/TWSettingsComponent.h"
#include "ui/widgets/ValuePopups.h"

#include <iostream>

namespace
{
// Paints the component straight into an image, so it needs no window on screen and no running
// message loop.
void save(juce::Component& component, const juce::File& folder, const juce::String& name)
{
    const auto image = component.createComponentSnapshot(component.getLocalBounds());
    const auto file = folder.getChildFile(name + ".png");
    // FileOutputStream appends to a file that exists, so without this a second run would write its
    // PNG behind the old one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << file.getFullPathName() << "\n";
}

// A dark parent to show the popups and widgets over.
class Backdrop : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF101010)); }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: ui_snapshots <folder>\n";
        return 1;
    }
    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it is.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();
    // createTempFile only picks an unused name, so the folder still has to be created.
    auto home = juce::File::createTempFile("ui-snapshots-home");
    home.createDirectory();
    // HOME must change before JUCE starts and the first product is used, or settings could be
    // looked up in the user's own home.
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    {
        // Declared first in this block, so it is destroyed last, after every component below.
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto& product = uitest::product();

        TWSettingsComponent settings(product, true, true);
        settings.stereoAvailable = true;
        settings.updateAudioSection();
        settings.addShowValuePopupsSettingsOption();
        settings.setBoundsFloat(0.0f, 0.0f, 900.0f, 640.0f);
        save(settings, folder, "settings_page");

        Backdrop backdrop;
        backdrop.setBounds(0, 0, 1000, 700);
        TWAboutWindow about(product, "https://example.org");
        about.productLabel.setText("Tonedial Kelvor", juce::dontSendNotification);
        backdrop.addAndMakeVisible(about);
        about.setBoundsFloat(150.5f, 80.25f, 690.0f, 469.0f);
        save(backdrop, folder, "about_window");
        // The backdrop is shared by the pictures that follow, so each widget is taken off before
        // the next is shown.
        backdrop.removeChildComponent(&about);

        PopupLabelSlider slider;
        TWSliderValueLabel bubble(product, juce::Colour(0xFFC8C8C8), juce::Colour(0xFF27282B), juce::Colour(0xFF5E5E5E),
                                  0.55f);
        bubble.labelWidth = 90.0f;
        bubble.labelHeight = 44.0f;
        bubble.gap = 6.0f;
        bubble.suffix = " dB";
        slider.setRange(-60.0, 0.0);
        slider.setValue(-12.345);
        slider.setValueLabel(&bubble);
        slider.anchorX = 0.5f;
        backdrop.addAndMakeVisible(slider);
        backdrop.addAndMakeVisible(bubble);
        slider.setBoundsFloat(400.3f, 400.6f, 200.0f, 30.0f);
        // Nothing hovers over the slider here, so the bubble is made visible, placed and filled by
        // hand. This comes after setBoundsFloat because the place depends on the slider's bounds:
        // the anchor lies at 400.3 + 0.5 * 200 = 500.3 across, with the bubble centred on it.
        slider.placeValueLabel();
        slider.updateValueLabel();
        save(backdrop, folder, "value_popup");
        backdrop.removeChildComponent(&slider);
        backdrop.removeChildComponent(&bubble);

        // Declared before the window that is given its state, so the window is destroyed first.
        uitest::GateProcessor processor(true);
        processor.state.getParameter("Gate-Enable")->setValueNotifyingHost(1.0f);
        TWGateSettingsWindow gate(product, processor.state);
        gate.setPlacement({0.5f, 0.05f, -1.4f, 0.4f});
        backdrop.addAndMakeVisible(gate);
        gate.setBoundsFloat(200.25f, 200.5f, 600.0f, 300.0f);
        // No audio runs here, so the meter gets one peak by hand.
        gate.getPage().getLevelMeter().pushPeak(0.3f);
        save(backdrop, folder, "gate_page");
        backdrop.removeChildComponent(&gate);

        TWMenuTextButton item(product, "See Our Products");
        item.setShowDot(true);
        item.setCornerSize(8.0f);
        item.setRoundedCorners(false, true);
        // Last picture, so the item is not removed by hand: it is destroyed before the backdrop,
        // and a JUCE component leaves its parent when destroyed.
        backdrop.addAndMakeVisible(item);
        item.setBoundsFloat(400.5f, 300.25f, 260.0f, 40.0f);
        item.setState(juce::Button::buttonOver);
        save(backdrop, folder, "menu_item");
    }
    // Runs after the block has closed, so files written while the components shut down are deleted
    // too.
    home.deleteRecursively();
    return 0;
}
