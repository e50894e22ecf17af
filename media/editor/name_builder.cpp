/*
 * Builds a dialog that collects a file name and a pattern of placeholders and reports both by
 * signal. The constructor presets the combo boxes from a given pattern; from then on showExample()
 * rebuilds the pattern from them and renders a sample. OK, Cancel and the window's close button do
 * not hide the dialog themselves but emit hideme, which OpenChooseName connects to hide(). Code
 * that creates the dialog directly has to make that connection itself.
 */
#include "name_builder.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "binding/dialogs/dialog_services.h"
#include "kit/globals.h"

QString CleanFileName(const QString& typed) {
    // Blanks are collapsed before characters are dropped: "a  b?:c" becomes "a bc", while "a / b"
    // keeps two blanks. A name made up of dropped characters alone comes back empty, so receivers
    // of newText must expect an empty name.
    QString name = typed.simplified();
    static const QString kDropped = QStringLiteral("\\<>:\"/|?*%`'");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        if (!kDropped.contains(c)) out += c;
    return out;
}

choosename::choosename(QWidget* parent, const QString& title, const QString& label, const QString& name,
                       const QString& format)
    : QDialog(parent) {
    setObjectName("choosename");
    resize(384, 349);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    status_ = new QLabel(this);
    status_->setObjectName("statustext");
    status_->setMidLineWidth(5);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    layout->addStretch(1);

    auto* frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    labelName_ = new QLabel(label, frame);
    labelName_->setObjectName("labelName");
    labelName_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name_ = new QLineEdit(name, frame);
    name_->setObjectName("name");
    name_->setAccessibleName("name");
    name_->setAccessibleDescription("name");
    grid->addWidget(labelName_, 0, 0);
    grid->addWidget(name_, 0, 1);
    layout->addWidget(frame);

    frameFormat_ = new QFrame(this);
    frameFormat_->setObjectName("frameFormat");
    frameFormat_->setFrameShape(QFrame::StyledPanel);
    auto* g2 = new QGridLayout(frameFormat_);
    example_ = new QLabel(frameFormat_);
    example_->setObjectName("example");
    QFont bold = example_->font();
    bold.setBold(true);
    example_->setFont(bold);
    example_->setAlignment(Qt::AlignCenter);
    g2->addWidget(example_, 0, 0, 1, 2);
    labelBegin_ = new QLabel(tr("Automated Begin"), frameFormat_);
    labelBegin_->setObjectName("labelBegin");
    comboBegin_ = new QComboBox(frameFormat_);
    comboBegin_->setObjectName("comboBegin");
    auto* labelCaller = new QLabel(tr("Name"), frameFormat_);
    labelCaller->setObjectName("labelCaller");
    comboName_ = new QComboBox(frameFormat_);
    comboName_->setObjectName("comboName");
    auto* labelEnd = new QLabel(tr("Automated End"), frameFormat_);
    labelEnd->setObjectName("labelEnd");
    comboEnd_ = new QComboBox(frameFormat_);
    comboEnd_->setObjectName("comboEnd");
    g2->addWidget(labelBegin_, 1, 0);
    g2->addWidget(comboBegin_, 1, 1);
    g2->addWidget(labelCaller, 2, 0);
    g2->addWidget(comboName_, 2, 1);
    g2->addWidget(labelEnd, 3, 0);
    g2->addWidget(comboEnd_, 3, 1);
    layout->addWidget(frameFormat_);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("horizontalLayout");
    buttons->addStretch(1);
    ok_ = new QPushButton(tr("Ok"), this);
    ok_->setObjectName("OK");
    ok_->setDefault(true);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName("Cancel");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    setWindowTitle(title);
    status_->hide();
    // The name was set before textChanged is connected, so the button's first state has to be set
    // by hand.
    ok_->setEnabled(!name.isEmpty());
    // Without a format the combo boxes stay empty, and the hidden frame is what makes
    // showExample() return before it would overwrite "%b_%n" with an empty pattern.
    if (format.isEmpty()) {
        format_ = QStringLiteral("%b_%n");
        frameFormat_->hide();
    } else {
        format_ = format;
        PresetCombos(format);
    }
    connect(ok_, &QPushButton::clicked, this, &choosename::on_OK_clicked);
    connect(cancel_, &QPushButton::clicked, this, &choosename::on_Cancel_clicked);
    connect(name_, &QLineEdit::textChanged, this, &choosename::on_name_textChanged);
    raise();
}

void choosename::PresetCombos(const QString& format) {
    for (QComboBox* c : {comboBegin_, comboEnd_}) {
        c->addItem(tr("None"), QString());
        c->addItem(tr("File Counter"), QStringLiteral("%n"));
        c->addItem(tr("DateTime stamp"), QStringLiteral("%s"));
    }
    comboName_->addItem(tr("Use Project Name"), QStringLiteral("%b"));
    comboName_->addItem(tr("Use Station Name"), QStringLiteral("%d"));
    labelBegin_->hide();
    comboBegin_->hide();
    comboEnd_->setEnabled(false);
    int begin = 0, nameIndex = 0, end = 0;
    // Parts are matched by letter and position. "%b_%n" sets the name to index 0 and the end to 1;
    // "%s_%d" sets the begin to 2 and the name to 1, since with two parts each is also tried as
    // the name. More than three parts leave every index at 0.
    const QStringList parts = format.split('_');
    auto beginOf = [&](const QString& p) {
        if (p.contains('n')) begin = 1;
        if (p.contains('s')) begin = 2;
    };
    auto nameOf = [&](const QString& p) {
        if (p.contains('d')) nameIndex = 1;
        if (p.contains('i')) nameIndex = 2;
    };
    auto endOf = [&](const QString& p) {
        if (p.contains('n')) end = 1;
        if (p.contains('s')) end = 2;
    };
    if (parts.size() == 3) {
        beginOf(parts[0]);
        nameOf(parts[1]);
        endOf(parts[2]);
    } else if (parts.size() == 2) {
        beginOf(parts[0]);
        nameOf(parts[0]);
        nameOf(parts[1]);
        endOf(parts[1]);
    } else if (parts.size() == 1) {
        nameOf(parts[0]);
    }
    comboBegin_->setCurrentIndex(begin);
    // There is no caller-id entry: index 2 leaves the combo without a selection.
    comboName_->setCurrentIndex(nameIndex < comboName_->count() ? nameIndex : -1);
    comboEnd_->setCurrentIndex(end);
    // Connected after the presets, so that setting them does not rebuild format_ from half-set
    // combo boxes.
    for (QComboBox* c : {comboBegin_, comboName_, comboEnd_})
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &choosename::showExample);
}

void choosename::SetComment(const QString& comment) {
    status_->setText(comment);
    status_->show();
}

void choosename::on_name_textChanged(const QString& text) { ok_->setEnabled(!text.isEmpty()); }

void choosename::showExample() {
    // isHidden() reports an explicit hide(), not whether the dialog is on screen, so the example
    // can be built before the dialog is visible.
    if (frameFormat_->isHidden()) return;
    QString pattern;
    // Index 0 is "None" and adds neither placeholder nor underscore. No begin, "%b" and "%n" give
    // "%b_%n", shown as "Show_001" for the name "Show". A hidden begin choice still counts.
    if (comboBegin_->currentIndex() > 0) pattern += comboBegin_->currentData().toString() + "_";
    pattern += comboName_->currentData().toString();
    if (comboEnd_->currentIndex() > 0) pattern += "_" + comboEnd_->currentData().toString();
    // Keeps the placeholders for the receiver; the counter and time filled in below are samples
    // for the label.
    format_ = pattern;
    QString text = pattern;
    text.replace("%b", name_->text());
    text.replace("%i", tr("Caller Id"));
    // OpenChooseName shows the dialog before its caller can set stationName, so the first example
    // has an empty station. Call showExample() again after setting it.
    text.replace("%d", stationName ? stationName() : QString());
    text.replace("%n", "001");
    text.replace("%s", QDateTime::currentDateTime().toString("yyMMdd-HHmmss"));
    example_->setText(text);
}

void choosename::on_OK_clicked() {
    // The answer goes out before the request to hide, and queued connections in the same thread
    // keep that order.
    emit newText(CleanFileName(name_->text()), format_);
    emit hideme();
}

void choosename::on_Cancel_clicked() { emit hideme(); }

void choosename::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QRect frame = frameGeometry();
    if (parentWidget()) frame.moveCenter(parentWidget()->window()->frameGeometry().center());
    QRect rect = appSettings ? appSettings->value("Geometry/ChooseName", frame).toRect() : frame;
    // The height shrinks by the shift: a top of -30 becomes 20 and the dialog loses 50 pixels.
    if (rect.top() < 20) rect.setTop(20);   // the bottom edge stays
    restoreGeometryOnScreen(this, rect);
    showExample();
    raise();
}

void choosename::hideEvent(QHideEvent* event) {
    // Saving on hide covers OK, Cancel and closing alike, since each ends in a hide.
    if (appSettings) appSettings->setValue("Geometry/ChooseName", geometry());
    QDialog::hideEvent(event);
}

void choosename::closeEvent(QCloseEvent* event) {
    // Closing a visible dialog is turned into the same signal as Cancel. Once hidden, a further
    // close is accepted.
    if (isVisible()) {
        event->ignore();
        emit hideme();
        return;
    }
    event->accept();
}

choosename* OpenChooseName(QWidget* parent, const QObject* receiver, NameAnswer answer, const QString& title,
                           const QString& label, const QString& comment, const QString& name,
                           const QString& format) {
    auto* dialog = new choosename(parent, title, label, name, format);
    dialog->SetComment(comment);
    // Queued, so the hide and the answer run from the event loop after the button's handler has
    // returned. show() does not wait either: the caller gets the pointer back before the user has
    // answered.
    QObject::connect(dialog, &choosename::hideme, dialog, &QWidget::hide, Qt::QueuedConnection);
    if (receiver && answer)
        QObject::connect(dialog, &choosename::newText, receiver, std::move(answer), Qt::QueuedConnection);
    dialog->show();
    return dialog;
}
