/*
 * Runs a file dialog and copies its result into the control's properties. ShowOpen and ShowSave
 * both go through Show, which gets the answer from AskSeam while the test seam is active and from
 * AskUser otherwise. Both return nullopt for a cancel and report the filter through a reference,
 * so Show alone decides what is stored or raised.
 */
#include "forms/CommonDialog.h"

#include "forms/CommonDialogSeam.h"
#include "forms/ControlCollection.h"
#include "forms/FormBase.h"
#include "vbrt/Error.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

// Takes off every leading dot and no others: "..txt" gives "txt", "tar.gz" stays.
QString StripDots(QString ext)
{
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    return ext;
}

const ControlClassRegistration registration(u"MSComDlg.CommonDialog.1"_s,
                                            [] { return std::make_shared<CommonDialog>(); });
const ControlClassRegistration registrationUnversioned(u"MSComDlg.CommonDialog"_s,
                                                       [] { return std::make_shared<CommonDialog>(); });

}  // namespace

// With a null widget the base class installs no event filter and keeps position and size in plain
// fields.
CommonDialog::CommonDialog() : Control(nullptr, QString())
{
}

CommonDialog::~CommonDialog() = default;

QString CommonDialog::FileTitle() const
{
    return QFileInfo(m_fileName).fileName();
}

QStringList CommonDialog::NameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(u'|');
    // Entries are read in pairs, so a last description without a pattern is dropped and an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            // Windows matches patterns without regard to case.
            const QString t = p.trimmed();
            for (const QString& v : {t, t.toLower(), t.toUpper()})
                if (!patterns.contains(v))
                    patterns << v;
        }
        // "Text|*.Txt;*.log" becomes "Text (*.Txt *.txt *.TXT *.log *.LOG)". Both values go into
        // one arg call, so a "%1" inside a description is not replaced in its turn.
        out << u"%1 (%2)"_s.arg(description.isEmpty() ? parts[i + 1] : description, patterns.join(u' '));
    }
    return out;
}

QString CommonDialog::WithDefaultExt(const QString& fileName, const QString& defaultExt)
{
    const QString ext = StripDots(defaultExt);
    if (ext.isEmpty() || fileName.isEmpty())
        return fileName;
    // Only the part after the last separator counts, so a dot in a folder name is no extension:
    // "a.b/report" with "txt" gives "a.b/report.txt". A name ending in a dot, such as "report.",
    // is left alone.
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const QString last = fileName.mid(slash + 1);
    if (last.isEmpty() || last.contains(u'.'))
        return fileName;
    return fileName + u'.' + ext;
}

void CommonDialog::ShowOpen()
{
    Show(false);
}

void CommonDialog::ShowSave()
{
    Show(true);
}

void CommonDialog::Show(bool save)
{
    // Starts as the current index, so an answer that names no filter leaves FilterIndex unchanged.
    int16_t chosenFilter = m_filterIndex;
    const std::optional<QString> chosen =
        CommonDialogSeam::Active() ? AskSeam(save, chosenFilter) : AskUser(save, chosenFilter);
    if (!chosen) {
        if (m_cancelError)
            RaiseRuntime(rt::CancelSelected);
        return;
    }
    // Stored only once a file is chosen; a cancel has already returned or raised above.
    m_fileName = *chosen;
    m_filterIndex = chosenFilter;
}

std::optional<QString> CommonDialog::AskSeam(bool save, int16_t& chosenFilter) const
{
    CommonDialogSeam::Dialog shown{save ? CommonDialogSeam::Kind::Save : CommonDialogSeam::Kind::Open,
                                   m_dialogTitle,
                                   m_filter,
                                   m_filterIndex,
                                   m_fileName,
                                   m_defaultExt,
                                   m_initDir,
                                   m_flags};
    CommonDialogSeam::Answer answer = CommonDialogSeam::Take(shown);
    if (answer.cancel)
        return std::nullopt;
    if (answer.filterIndex > 0)
        chosenFilter = answer.filterIndex;
    return WithDefaultExt(answer.fileName, m_defaultExt);
}

std::optional<QString> CommonDialog::AskUser(bool save, int16_t& chosenFilter)
{
    const QStringList filters = NameFilters(m_filter);
    std::optional<QString> chosen;
    QWidget* owner = Parent() ? Parent()->Widget() : QApplication::activeWindow();
    // The dialog is a child of the owner, and exec runs an event loop in which the owner can be
    // destroyed, taking the dialog with it. The QPointer then turns null, which the test after
    // exec relies on.
    QPointer<QFileDialog> dialog = new QFileDialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(m_dialogTitle.isEmpty() ? (save ? u"Save As"_s : u"Open"_s) : m_dialogTitle);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The must-exist flag counts only for opening; saving accepts a new name in any case.
    dialog->setFileMode(save || !(m_flags & cdlOFNFileMustExist) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt asks before overwriting by default, so the question is switched off unless the flag wants
    // it.
    if (save && !(m_flags & cdlOFNOverwritePrompt))
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // Turns the 1-based index into a list position and pulls it into range: 0 gives position
        // 0, and 5 with three filters gives 2. clamp needs at least one filter, hence the test
        // above.
        const int index = std::clamp<int>(m_filterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog->selectNameFilter(filters[index]);
    }
    dialog->setDefaultSuffix(StripDots(m_defaultExt));
    QFileInfo current(m_fileName);
    // InitDir wins over the folder in FileName, which is used only if it exists and the name
    // contains a "/".
    if (!m_initDir.isEmpty())
        dialog->setDirectory(m_initDir);
    else if (!m_fileName.isEmpty() && current.dir().exists() && m_fileName.contains(u'/'))
        dialog->setDirectory(current.absolutePath());
    if (!m_fileName.isEmpty())
        dialog->selectFile(current.fileName());
    const int result = dialog->exec();
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        chosen = dialog->selectedFiles().first();
        // Back to the 1-based index; without filters nothing is found and chosenFilter keeps its
        // value.
        const int index = static_cast<int>(filters.indexOf(dialog->selectedNameFilter()));
        if (index >= 0)
            chosenFilter = static_cast<int16_t>(index + 1);
    }
    delete dialog.data();
    return chosen;
}

}  // namespace vb::forms
