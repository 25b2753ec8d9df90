// The program's texts in the user's language. Every text the program shows is written in Chinese,
// the program's own language, as Ui::tr("…"); the translation loaded at start (see
// settings/Language.h) gives it in another language, and with none loaded it stays as written.
// Names and marks read from pages are data, never passed through here.
#pragma once

#include <QCoreApplication>

struct Ui {
    Q_DECLARE_TR_FUNCTIONS(Vantrel)
};

// Between the names of a list in a sentence ("、" in Chinese).
inline QString ListSeparator() {
    return Ui::tr("、");
}
