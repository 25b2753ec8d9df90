/*
 * Builds the fixed-size About dialog: a group box titled with the product title, the program icon,
 * two text labels and a default OK button. Everything is placed in units taken from the dialog
 * font. The labels are created with resource texts, and at the end of the constructor they are
 * given the version text and a line passed through Deciphered.
 */
#include "CAboutDlg.h"

#include "DialogUnits.h"
#include "ProductTitle.h"
#include "commands/StartupThread.h"
#include "sites/NoticeComponent.h"
#include "text/StoredTexts.h"
#include "text/Translate.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Ui::tr("关于"));
    setFont(DialogFont());
    // The units come from the font set just above, so setFont has to run before this line.
    const DialogUnits du = DialogUnits::FromFont(font());
    setFixedSize(du.x(210), du.y(79));

    auto* frame = new QGroupBox(ProductTitle(), this);
    frame->setGeometry(du.rect(7, 4, 196, 52));
    auto* icon = new QLabel(this);
    icon->setGeometry(du.rect(14, 18, 21, 20));
    // The icon is scaled to the label's size while keeping its aspect ratio.
    icon->setPixmap(QPixmap(QStringLiteral(":/vantrel/icon.png")).scaled(icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_version = new QLabel(Ui::tr("版本号：13.02.12.1"), this);
    m_version->setObjectName(QStringLiteral("1014"));
    m_version->setGeometry(du.rect(42, 18, 155, 10));
    m_second = new QLabel(Ui::tr("静态"), this);
    m_second->setObjectName(QStringLiteral("1015"));
    m_second->setGeometry(du.rect(42, 32, 155, 20));
    m_second->setWordWrap(true);
    auto* ok = new QPushButton(Ui::tr("确定"), this);
    ok->setGeometry(du.rect(153, 60, 50, 14));
    // As the default button, it also takes Enter; its click accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Initialisation replaces the resource texts.
    m_version->setText(VersionText(kProgramVersionNumber));
    m_second->setText(Deciphered(stored::kAboutSecondLine));
}
