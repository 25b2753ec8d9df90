/*
 * Builds two fixed-size settings dialogs in dialog units: one for download parameters, one for
 * file and folder naming. Each constructor copies the settings slot it is given and fills its
 * edits from that slot's text form. OK hands the edited texts to the matching Apply function,
 * which checks them and writes them into the copy. When the check fails, the replaceable
 * ShowMessage reports it and the dialog stays open; the caller's own slot, taken by const
 * reference, is never written.
 */
#include "DlgDownSet.h"

#include "DialogUnits.h"
#include "LinkLabel.h"
#include "commands/SettingsDialogs.h"
#include "settings/Language.h"
#include "text/Translate.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Sets the label two units lower than the edit and four units shorter (10 against 14), so it sits
// centred beside the edit: for y = 22 the label spans 24–34 and the edit 22–36. The edit's object
// name is the numeric id, which is how CDlgDownSet::Edit finds it later.
QLineEdit* LabelledEdit(QWidget* parent, const DialogUnits& du, const QString& label, int id, int x, int y,
                        int labelWidth, int editWidth) {
    auto* text = new QLabel(label, parent);
    text->setGeometry(du.rect(x, y + 2, labelWidth, 10));
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(du.rect(x + labelWidth, y, editWidth, 14));
    return edit;
}

// The units these dialogs are laid out in: English words take more room across than the Chinese
// the template was drawn for, so in English the dialogs are wider by half.
DialogUnits SettingsUnits(const QFont& font) {
    DialogUnits du = DialogUnits::FromFont(font);
    if (CurrentLanguage() == UiLanguage::English)
        du.baseX = du.baseX * 3 / 2;
    return du;
}

// Being the default button, it is pressed by Enter in any edit; every dialog here names it "1023".
QPushButton* OkButton(QDialog* dialog, const DialogUnits& du, int x, int y) {
    auto* ok = new QPushButton(Ui::tr("确 定"), dialog);
    ok->setObjectName(QStringLiteral("1023"));
    ok->setDefault(true);
    ok->setGeometry(du.rect(x, y, 50, 14));
    return ok;
}

} // namespace

CDlgDownSet::CDlgDownSet(const ST_DOWNSET& slot, QWidget* parent) : QDialog(parent), m_slot(slot) {
    setWindowTitle(Ui::tr("设置"));
    setFont(DialogFont(8));
    const DialogUnits du = SettingsUnits(font());
    setFixedSize(du.x(196), du.y(137));
    auto* frame = new QGroupBox(Ui::tr("下载参数设置"), this);
    frame->setGeometry(du.rect(7, 7, 182, 100));
    // The row order must match DownSetInput's field order (threads, timeout, min, max), because
    // both texts[] below and PressOk index m_edits by position.
    const struct {
        int id;
        const char* label;
    } rows[] = {{1002, QT_TRANSLATE_NOOP("Vantrel", "线程数(1~15)：")}, {1003, QT_TRANSLATE_NOOP("Vantrel", "超时(S, >=10)：")}, {1000, QT_TRANSLATE_NOOP("Vantrel", "图片最小值(K)：")}, {1001, QT_TRANSLATE_NOOP("Vantrel", "图片最大值(K)：")}};
    const DownSetInput values = DownSetToInput(slot);
    const QString texts[] = {values.threads, values.timeout, values.minKB, values.maxKB};
    for (int i = 0; i < 4; ++i) {
        // The rows are 20 units apart (y = 22, 42, 62, 82). Each label is 70 wide, so every edit
        // runs from x 90 to 170, inside the frame's 7–189.
        m_edits[i] = LabelledEdit(this, du, Ui::tr(rows[i].label), rows[i].id, 20, 22 + 20 * i, 70, 80);
        m_edits[i]->setText(texts[i]);
    }
    connect(OkButton(this, du, 73, 115), &QPushButton::clicked, this, &CDlgDownSet::PressOk);
    // It is assigned last, so a test can still replace it after construction and before PressOk.
    ShowMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

// This finds the edit by the object name that LabelledEdit gave it. Only ids 1000–1003 match; any
// other id returns nullptr.
QLineEdit* CDlgDownSet::Edit(int id) const {
    for (QLineEdit* edit : m_edits) {
        if (edit->objectName() == QString::number(id))
            return edit;
    }
    return nullptr;
}

void CDlgDownSet::PressOk() {
    const DownSetInput input{m_edits[0]->text(), m_edits[1]->text(), m_edits[2]->text(), m_edits[3]->text()};
    // Only the dialog's copy m_slot is handed over, so a rejected input leaves nothing
    // half-applied outside this dialog.
    if (!ApplyDownSetInput(m_slot, input)) {
        ShowMessage(Ui::tr("参数错误"));
        return; // stays open, the slot unchanged
    }
    accept();
}

// The edits are kept in a hash keyed by control id because the ids are not contiguous (1000–1003,
// 1021, 1022).
CDlgSaveSet::CDlgSaveSet(const ST_SAVESET& slot, QWidget* parent) : QDialog(parent), m_slot(slot) {
    setWindowTitle(Ui::tr("设置"));
    setFont(DialogFont(8));
    const DialogUnits du = SettingsUnits(font());
    setFixedSize(du.x(265), du.y(154));
    const SaveSetInput values = SaveSetToInput(slot);

    auto* names = new QGroupBox(Ui::tr("文件名"), this);
    names->setGeometry(du.rect(7, 4, 251, 62));
    m_edits[1000] = LabelledEdit(this, du, Ui::tr("前缀"), 1000, 14, 16, 20, 60);
    // Within each button group the ids are 0, 1, … by position, separate from the object names
    // 1016–1020; checkedId() and button() work with these small ids.
    m_fileSource = new QButtonGroup(this);
    const char* fileSources[] = {QT_TRANSLATE_NOOP("Vantrel", "描述"), QT_TRANSLATE_NOOP("Vantrel", "序号"), QT_TRANSLATE_NOOP("Vantrel", "网址")};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(Ui::tr(fileSources[i]), this);
        radio->setObjectName(QString::number(1016 + i));
        // The three radios sit 30 units apart at x 98, 128 and 158, between the prefix edit
        // (ending at 114) and the suffix label at 190.
        radio->setGeometry(du.rect(98 + 30 * i, 17, 30, 10));
        m_fileSource->addButton(radio, i);
    }
    m_edits[1001] = LabelledEdit(this, du, Ui::tr("后缀"), 1001, 190, 16, 18, 44);
    // 1021 holds the text to replace and 1022 its replacement, with a label between them, so
    // neither goes through LabelledEdit.
    m_edits[1021] = new QLineEdit(this);
    m_edits[1021]->setObjectName(QStringLiteral("1021"));
    m_edits[1021]->setGeometry(du.rect(34, 40, 90, 14));
    auto* replaceWith = new QLabel(Ui::tr("替换为"), this);
    replaceWith->setGeometry(du.rect(128, 42, 28, 10));
    m_edits[1022] = new QLineEdit(this);
    m_edits[1022]->setObjectName(QStringLiteral("1022"));
    m_edits[1022]->setGeometry(du.rect(158, 40, 90, 14));

    auto* folders = new QGroupBox(Ui::tr("相册路径(相册名)"), this);
    folders->setGeometry(du.rect(7, 72, 251, 40));
    m_edits[1002] = LabelledEdit(this, du, Ui::tr("前缀"), 1002, 14, 86, 20, 60);
    m_folderSource = new QButtonGroup(this);
    const char* folderSources[] = {QT_TRANSLATE_NOOP("Vantrel", "相册名"), QT_TRANSLATE_NOOP("Vantrel", "无")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(Ui::tr(folderSources[i]), this);
        radio->setObjectName(QString::number(1019 + i));
        radio->setGeometry(du.rect(98 + 36 * i, 87, 36, 10));
        m_folderSource->addButton(radio, i);
    }
    m_edits[1003] = LabelledEdit(this, du, Ui::tr("后缀"), 1003, 170, 86, 20, 58);

    auto* help = new LinkLabel(Ui::tr("<a>前后缀说明</a>"), this);
    help->setObjectName(QStringLiteral("1010"));
    help->setGeometry(du.rect(14, 124, 60, 10));
    // The link's only action is to show the naming help text in an information box.
    connect(help, &LinkLabel::clicked, this,
            [this] { QMessageBox::information(this, windowTitle(), NamingHelpText()); });
    connect(OkButton(this, du, 107, 132), &QPushButton::clicked, this, &CDlgSaveSet::PressOk);

    m_edits[1000]->setText(values.prefix);
    m_edits[1001]->setText(values.suffix);
    m_edits[1021]->setText(values.replace);
    m_edits[1022]->setText(values.replacement);
    m_edits[1002]->setText(values.folderPrefix);
    m_edits[1003]->setText(values.folderSuffix);
    // The stored value is used directly as the button id, and button() returns nullptr for an id
    // that is not in the group.
    if (QAbstractButton* radio = m_fileSource->button(values.fileNameSource))
        radio->setChecked(true);
    // A byte outside the choices (a hand-made file) shows no radio chosen.
    if (QAbstractButton* radio = m_folderSource->button(values.folderSource))
        radio->setChecked(true);
    ShowMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

QLineEdit* CDlgSaveSet::Edit(int id) const {
    // For an id that was never stored, QHash::value returns a null pointer.
    return m_edits.value(id);
}

void CDlgSaveSet::PressOk() {
    // When no radio is chosen, checkedId() is -1; it is passed on unchanged, and ApplySaveSetInput
    // decides what to accept.
    SaveSetInput input{m_edits[1000]->text(), m_edits[1001]->text(), m_edits[1021]->text(),
                       m_edits[1022]->text(), m_edits[1002]->text(), m_edits[1003]->text(),
                       m_fileSource->checkedId(), m_folderSource->checkedId()};
    if (!ApplySaveSetInput(m_slot, input)) {
        // Whatever part of the input was rejected, the message shown is the folder-source one.
        ShowMessage(FolderSourceMessage());
        return; // stays open, the slot unchanged
    }
    accept();
}
