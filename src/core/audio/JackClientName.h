#pragma once
// The name under which a standalone amp's JACK client registers ("Tonedial Kelvor"; JACK numbers a
// second one "Tonedial Kelvor-01"), so that a patchbay tells the amps apart and saved connections find
// the right one. JUCE, compiled once for all three products, asks for it through this function whenever
// it opens a client or leaves its own clients out of a scan (its JUCE_JACK_CLIENT_NAME is set to a call
// of it). Set it before the device manager first opens a device; any thread.
void tonedialSetJackClientName(const char* name) noexcept;
const char* tonedialJackClientName() noexcept;
