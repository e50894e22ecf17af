#pragma once
// The options dialog over a private settings store: built as the main window builds it,
// hidden on hideme as the main window answers it, shown and driven like a user would.

#include <QApplication>
#include <QString>

#include <memory>

#include "options.h"
#include "options_dialog.h"
#include "options_fixture.h"

namespace zot {

class OptionsDialog : public OptionsStore {
public:
    void TearDown() override {
        options.reset();
        OptionsStore::TearDown();
    }
    // A new dialog over the store as it is now (the members read at construction).
    void Open() {
        options.reset(createOptionsDialog(nullptr));
        form = optionsForm(*options);
        QObject::connect(options.get(), &Options::hideme, options.get(), &QWidget::hide);
    }
    void Show() {
        options->show();
        QApplication::processEvents();
    }
    template <typename T>
    T* W(const char* name) {
        return options->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<Options> options;
    OptionsForm* form = nullptr;
};

}   // namespace zot
