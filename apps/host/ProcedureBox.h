#pragma once
// The procedure list at the top of a code window, as the host has it: "(Declarations)" and
// every procedure of the module in order (a property's kind after its name). It shows the
// procedure that holds the caret; choosing one puts the caret on its Sub, Function or
// Property line.
#include "host/ProcedureTable.h"

#include <QComboBox>

#include <memory>

namespace host {
class HostCodeModule;
}

namespace ide {

class ProcedureBox : public QComboBox {
    Q_OBJECT
public:
    explicit ProcedureBox(QWidget* parent = nullptr);

    // Reads the module's procedures again.
    void ShowProcedures(const host::HostCodeModule& module);
    // Selects the entry of the procedure that holds `line` (1-based).
    void ShowLine(int32_t line);

signals:
    // The user chose a procedure: the line to go to (1-based).
    void GoToLine(int32_t line);

private:
    host::ProcedureTable m_table;
};

}  // namespace ide
