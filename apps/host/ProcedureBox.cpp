/*
 * Fills a combo box from a table of a module's procedures, where row 0 stands for the declarations
 * and row i + 1 for procedure i. ShowProcedures builds the table that ShowLine later searches, so
 * it has to run first and again after the code changes. Only a user's choice emits GoToLine.
 */
#include "apps/host/ProcedureBox.h"

#include "host/HostCodeModule.h"

namespace ide {
namespace {

QString KindText(vbide::vbext_ProcKind kind)
{
    switch (kind) {
    case vbide::vbext_pk_Get: return QStringLiteral(" [Property Get]");
    case vbide::vbext_pk_Let: return QStringLiteral(" [Property Let]");
    case vbide::vbext_pk_Set: return QStringLiteral(" [Property Set]");
    default: return {};
    }
}

}  // namespace

ProcedureBox::ProcedureBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("ProcedureBox"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(24);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const int32_t line = itemData(index).toInt();
        if (line > 0)
            emit GoToLine(line);
    });
}

void ProcedureBox::ShowProcedures(const host::HostCodeModule& module)
{
    m_table.Build(module.StoredLines());
    QStringList texts{QStringLiteral("(Declarations)")};
    QList<int32_t> lines{1};
    for (const auto& p : m_table.Procedures()) {
        texts.push_back(p.name + KindText(p.kind));
        lines.push_back(p.bodyLine);
    }
    // An unchanged list is left alone, which keeps the current row; a moved body line alone is
    // enough to refill.
    bool same = count() == texts.size();
    for (int i = 0; same && i < count(); ++i)
        same = itemText(i) == texts[i] && itemData(i).toInt() == lines[i];
    if (same)
        return;
    const QSignalBlocker block(this);
    clear();
    for (qsizetype i = 0; i < texts.size(); ++i)
        addItem(texts[i], lines[i]);
}

void ProcedureBox::ShowLine(int32_t line)
{
    const auto* p = m_table.AtLine(line);
    int index = 0;
    // AtLine gives a pointer into the table's own list, so comparing addresses finds its position:
    // the third procedure (i = 2) selects row 3, no procedure selects row 0.
    if (p)
        for (size_t i = 0; i < m_table.Procedures().size(); ++i)
            if (&m_table.Procedures()[i] == p)
                index = static_cast<int>(i) + 1;
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

}  // namespace ide
