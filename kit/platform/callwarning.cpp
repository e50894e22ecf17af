/*
 * Builds the dialog in code and turns each button click into one cwbutton signal that carries the
 * button's name. A click does not close the dialog here; that is left to whoever receives the
 * signal.
 */
#include "callwarning.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

callwarning::callwarning(QWidget* parent) : QDialog(parent, Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("callwarning"));
    resize(400, 190);
    setSizeGripEnabled(true);
    setWindowTitle(tr("Dialog"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMidLineWidth(1);
    label_ = new QLabel(tr("TextLabel"), frame);
    label_->setObjectName(QStringLiteral("label"));
    label_->setMidLineWidth(5);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(label_, 0, 0);

    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->setContentsMargins(10, 0, 10, 0);
    // The name becomes the object name that connectSlotsByName looks for, so it must match the
    // middle part of an on_..._clicked slot; the text is only marked for translation here and
    // translated by tr below.
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"pickup", QT_TR_NOOP("Pickup call")},
                   {"ignore", QT_TR_NOOP("Ignore")},
                   {"reject", QT_TR_NOOP("Reject")}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(tr(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Push buttons in a dialog are auto-default: a focused one would take Enter over from the
        // pickup button.
        button->setAutoDefault(false);
        if (qstrcmp(b.name, "pickup") == 0) button->setDefault(true);
        row->addWidget(button);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame, 2);
    column->addLayout(row, 1);
    // Runs last, because it looks for the buttons by name among the children that exist at this
    // moment.
    QMetaObject::connectSlotsByName(this);
}

void callwarning::setText(const QString& text) { label_->setText(text); }

QString callwarning::text() const { return label_->text(); }

void callwarning::on_pickup_clicked() { emit cwbutton(QStringLiteral("pickup")); }

void callwarning::on_ignore_clicked() { emit cwbutton(QStringLiteral("ignore")); }

void callwarning::on_reject_clicked() { emit cwbutton(QStringLiteral("reject")); }
