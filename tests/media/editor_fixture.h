#pragma once

// A small editor for the tests: an offscreen window with the waveform view and
// the overview bar, the core on a work folder, and the reload the live side does
// (NewPlayFile shows the file again). Boxes are recorded, not shown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include "editor_core.h"
#include "envelope.h"
#include "tempdir.h"

namespace edt {

std::string Shell(const std::string& command);
// Runs the python reader; its output without the trailing newline.
std::string Py(const std::string& args);
// frames channels width rate, by python's wave module.
std::string Info(const std::string& path);
bool SameSamples(const std::string& a, const std::string& b);
std::vector<uint8_t> ReadBytes(const std::string& path);
// A WAV of a pattern in which neighbouring frames differ: a shifted or dropped
// frame shows. 16 or 24 bits.
void WritePattern(const std::string& path, int frames, int channels, int rate, int bits = 16,
                  int amplitude = 12000);
// A constant-amplitude square-ish pattern whose peak is exactly `peak`.
void WriteLevelPattern(const std::string& path, int frames, int channels, int rate, int peak);

// One file as a render job's probe reads it (its regions and levels; the first
// probe of a file appends the level chunk).
struct Probed {
    explicit Probed(const std::string& path);
    ~Probed();
    Probed(const Probed&) = delete;
    Probed& operator=(const Probed&) = delete;
    PlaylistItem item{};
};

struct Editor {
    explicit Editor(const std::string& work);
    ~Editor();
    void Load(const std::string& path, int index = 0);
    // Sets part 0 (the selection) in samples and shows the item again.
    void Select(int32_t start, int32_t end);
    PlaylistItem& item() { return *core->currentItem(); }

    QWidget window;
    Envelope* view;
    SlideBack* bar;
    QPushButton *play, *kickBack, *kickFwd, *previous, *next, *acceptLevel;
    QLabel *cursorTime, *lengthTime, *levelLabel;
    QSlider* slider;
    QScrollBar* envslider;
    QWidget* controlButtons;
    std::unique_ptr<EditorCore> core;
    QStringList warnings;   // "title|text"
    QStringList questions;
    bool answer = true;
    bool reload = true;   // NewPlayFile shows the file again, as the live panel's load does
    int reloads = 0;
};

}   // namespace edt
