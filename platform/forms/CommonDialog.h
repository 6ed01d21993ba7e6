#pragma once
// The common dialog control: the system's file Open and Save As dialogs. It has no window of
// its own on the form; ShowOpen and ShowSave show the dialog modally over the form and return
// when the user has chosen a file or cancelled.
//
// Filter is "description|pattern|description|pattern...", several patterns of one entry
// separated by ";" ("Text (*.txt;*.log)|*.txt;*.log"); FilterIndex is the 1-based entry shown
// first and, afterwards, the one the user chose. DefaultExt (with or without its leading dot)
// is added to a chosen name that has no extension. On Cancel, FileName stays as it was and,
// when CancelError is true, error 32755 ("Cancel was selected.") is raised.
//
// Tests answer the dialog through CommonDialogSeam instead of a user.
#include "forms/Control.h"

#include <cstdint>
#include <optional>

namespace vb::forms {

class CommonDialog : public Control {
public:
    CommonDialog();
    ~CommonDialog() override;

    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // The chosen file's name without its folder.
    QString FileTitle() const;
    const QString& Filter() const { return m_filter; }
    void SetFilter(const QString& filter) { m_filter = filter; }
    int16_t FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int16_t index) { m_filterIndex = index; }
    const QString& DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString& title) { m_dialogTitle = title; }
    const QString& DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString& ext) { m_defaultExt = ext; }
    const QString& InitDir() const { return m_initDir; }
    void SetInitDir(const QString& dir) { m_initDir = dir; }
    int32_t Flags() const { return m_flags; }
    void SetFlags(int32_t flags) { m_flags = flags; }
    bool CancelError() const { return m_cancelError; }
    void SetCancelError(bool on) { m_cancelError = on; }

    void ShowOpen();
    void ShowSave();

    // Flags of the file dialogs.
    static constexpr int32_t cdlOFNReadOnly = 0x1;
    static constexpr int32_t cdlOFNOverwritePrompt = 0x2;
    static constexpr int32_t cdlOFNHideReadOnly = 0x4;
    static constexpr int32_t cdlOFNNoChangeDir = 0x8;
    static constexpr int32_t cdlOFNPathMustExist = 0x800;
    static constexpr int32_t cdlOFNFileMustExist = 0x1000;
    static constexpr int32_t cdlOFNCreatePrompt = 0x2000;

    // "description|pattern|..." as the entries Qt's file dialog takes ("description (patterns)").
    static QStringList NameFilters(const QString& filter);
    // `fileName` with `defaultExt` added when its last part has no extension.
    static QString WithDefaultExt(const QString& fileName, const QString& defaultExt);

private:
    void Show(bool save);
    // The file chosen (nullopt: cancelled) through the test seam, or by the user in a file
    // dialog; `chosenFilter` takes the filter chosen with it.
    std::optional<QString> AskSeam(bool save, int16_t& chosenFilter) const;
    std::optional<QString> AskUser(bool save, int16_t& chosenFilter);

    QString m_fileName;
    QString m_filter;
    int16_t m_filterIndex = 0;
    QString m_dialogTitle;
    QString m_defaultExt;
    QString m_initDir;
    int32_t m_flags = 0;
    bool m_cancelError = false;
};

}  // namespace vb::forms
