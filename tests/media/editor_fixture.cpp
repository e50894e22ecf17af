/*
 * Runs shell and Python helpers on sound files, writes WAV files with known samples, and builds
 * the editor window the tests drive. The WAV writers compute their samples first and share one
 * routine that lays out the file. The editor creates its widgets, hands them to the core, and only
 * then connects signals, so each slot finds its controls set. A probed file is one playlist item
 * filled by the library and freed here.
 */
#include "editor_fixture.h"
#include "build_paths.h"
#include "livelib.h"
#include "playlist_file.h"
#include "process.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QApplication>
#include <QHBoxLayout>

namespace edt {

// The redirect mixes error output into the result, so a failing command shows its message where a
// test compares text. In "a; b" it covers only b.
std::string Shell(const std::string& command) {
    std::string out = zt::ShellOutput(command + " 2>&1");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string Py(const std::string& args) { return Shell(std::string(zt::paths::kEditorWavPy) + " " + args); }

// The path stands in single quotes for the shell, so it must not contain one itself.
std::string Info(const std::string& path) { return Py("info '" + path + "'"); }

// Only the exact answer counts: an error message from the script also gives false.
bool SameSamples(const std::string& a, const std::string& b) {
    return Py("same '" + a + "' '" + b + "'") == "same";
}

// A file that can't be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {

// Lowest byte first, as WAV needs. Negative samples keep their two's complement bytes: -1 in 3
// bytes is FF FF FF.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

void WriteSamples(const std::string& path, const std::vector<int32_t>& v, int channels, int rate, int bits) {
    const int width = bits / 8;
    const uint32_t data = uint32_t(v.size()) * width;
    std::string out = "RIFF";
    // An odd data length adds a pad byte, counted here but not in the data chunk's own size: three
    // mono 24-bit samples give 9 and 46.
    Put(out, 36 + data + (data & 1), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * width, 4);
    Put(out, channels * width, 2);
    Put(out, bits, 2);
    out += "data";
    Put(out, data, 4);
    for (int32_t x : v) Put(out, uint32_t(x), width);
    if (data & 1) out += '\0';
    std::ofstream(path, std::ios::binary) << out;
}

}   // namespace

void WritePattern(const std::string& path, int frames, int channels, int rate, int bits, int amplitude) {
    std::vector<int32_t> v(size_t(frames) * channels);
    uint32_t x = 12345;
    const int scale = bits == 24 ? 256 : 1;
    for (size_t i = 0; i < v.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        // The fixed seed makes equal arguments give equal files. Amplitude 12000 takes the
        // remainder by 24001, so values run from -12000 to 12000; at 24 bits the index fills the
        // low byte as well.
        v[i] = (int32_t((x >> 8) % uint32_t(2 * amplitude + 1)) - amplitude) * scale + int32_t(i % scale);
    }
    WriteSamples(path, v, channels, rate, bits);
}

void WriteLevelPattern(const std::string& path, int frames, int channels, int rate, int peak) {
    std::vector<int32_t> v(size_t(frames) * channels);
    // Dividing by the channel count gives all channels of a frame the same sign.
    for (size_t i = 0; i < v.size(); ++i) v[i] = ((i / channels) % 2) ? peak : -peak;
    WriteSamples(path, v, channels, rate, 16);
}

Editor::Editor(const std::string& work) {
    window.resize(812, 300);
    auto* layout = new QVBoxLayout(&window);
    view = new Envelope(&window);
    view->setMinimumHeight(200);
    bar = new SlideBack(&window);
    bar->setMinimumHeight(12);
    envslider = new QScrollBar(Qt::Horizontal, &window);
    controlButtons = new QWidget(&window);
    play = new QPushButton("Play", controlButtons);
    play->setCheckable(true);
    kickBack = new QPushButton("<", &window);
    kickFwd = new QPushButton(">", &window);
    previous = new QPushButton("|<", &window);
    next = new QPushButton(">|", &window);
    acceptLevel = new QPushButton("Accept", &window);
    cursorTime = new QLabel(&window);
    lengthTime = new QLabel(&window);
    levelLabel = new QLabel(&window);
    slider = new QSlider(Qt::Horizontal, &window);
    slider->setRange(-20, 20);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    layout->addWidget(bar);
    layout->addWidget(envslider);
    layout->addWidget(controlButtons);
    auto* row = new QHBoxLayout(controlButtons);
    row->addWidget(play);
    for (QWidget* w : std::initializer_list<QWidget*>{kickBack, kickFwd, previous, next, cursorTime,
                                                      lengthTime, levelLabel, slider, acceptLevel})
        row->addWidget(w);
    core.reset(new EditorCore(QString::fromStdString(work), view, bar));
    EditControls& c = core->controls;
    c.play = play;
    c.controlButtons = controlButtons;
    c.kickBack = kickBack;
    c.kickFwd = kickFwd;
    c.previous = previous;
    c.next = next;
    c.cursorTime = cursorTime;
    c.lengthTime = lengthTime;
    c.levelLabel = levelLabel;
    c.levelSlider = slider;
    c.acceptLevel = acceptLevel;
    c.envslider = envslider;
    c.window = &window;
    core->hooks.warning = [this](const QString& t, const QString& x) { warnings << t + "|" + x; };
    core->hooks.question = [this](const QString& t, const QString& x) {
        // The answer is read when the question comes, so a test can change it between questions.
        questions << t + "|" + x;
        return answer;
    };
    QObject::connect(slider, &QSlider::valueChanged, core.get(),
                     &EditorCore::on_sliderAdjustLevel_valueChanged);
    QObject::connect(envslider, &QScrollBar::valueChanged, core.get(),
                     &EditorCore::on_envslider_valueChanged);
    QObject::connect(core.get(), &EditorCore::NewPlayFile, core.get(), [this](const QString& p) {
        ++reloads;
        if (reload && !p.isEmpty()) core->newfileselected(p, 0);
    });
    window.show();
    QApplication::processEvents();
}

// Ends the core while the lists its hooks write to still exist; they are declared after it and
// would otherwise go first.
Editor::~Editor() { core.reset(); }

void Editor::Load(const std::string& path, int index) {
    core->newfileselected(QString::fromStdString(path), index);
}

void Editor::Select(int32_t start, int32_t end) {
    PlaylistItem* it = core->currentItem();
    // Needs a loaded item that has a part.
    it->parts[0] = {start, end};
    view->SetItems(core->items().data(), int(core->items().size()), core->currentIndex());
}

Probed::Probed(const std::string& path) {
    SetItemPath(item, QString::fromStdString(path));
    RenderJob job{};
    job.firstItem = -1;
    job.startMs = -1;
    job.itemCount = 1;
    // The job only points at the item, so the probe's results land in this object.
    job.items = &item;
    LivelibProbeRenderJob(&job);
}

Probed::~Probed() {
    std::free(item.parts);
    std::free(item.levels);
}

}   // namespace edt
