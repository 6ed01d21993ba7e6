#pragma once
// A control array: the controls of one window that share a name, told apart by Index.
// Item(index) raises 340 for an index without an element; LBound and UBound are the lowest
// and highest index in use. Click(Index) is raised when any element raises its Click; handlers
// of other events connect to the elements themselves.
//
//     ControlArray<OptionButton> optArea{*this, u"optArea"_s};
//     optArea.Load(3, frameArea.get());   // element 3, drawn at design time or loaded by code
//     optArea.Click.Connect([this](int16_t index) { ... });
#include "forms/Control.h"
#include "forms/FormBase.h"
#include "vbrt/Error.h"

#include <map>
#include <memory>
#include <vector>

namespace vb::forms {

template <class T>
class ControlArray {
public:
    ControlArray(FormBase& window, QString name) : m_window(window), m_name(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const QString& Name() const { return m_name; }

    // The Load statement for an element: makes element `index` (raises 360 if it exists).
    template <class... Args>
    std::shared_ptr<T> Load(int16_t index, Control* container = nullptr, Args&&... args)
    {
        if (index < 0)
            RaiseRuntime(rt::InvalidProcedureCall);
        auto c = m_window.AddElement<T>(m_name, index, container, std::forward<Args>(args)...);
        m_clicks[index] = c->Click.Connect([this, index] { Click(index); });
        return c;
    }
    // The Unload statement for an element.
    void Unload(int16_t index)
    {
        auto c = Find(index);
        if (!c)
            RaiseElementMissing(index);
        m_clicks.erase(index);
        m_window.Controls.Remove(c);
    }

    T& Item(int16_t index) const
    {
        auto c = Find(index);
        if (!c)
            RaiseElementMissing(index);
        return *c;
    }
    T& operator()(int16_t index) const { return Item(index); }
    std::shared_ptr<T> Find(int16_t index) const
    {
        return std::dynamic_pointer_cast<T>(m_window.Controls.Find(m_name, index));
    }

    // The elements in index order.
    std::vector<std::shared_ptr<T>> Elements() const
    {
        std::map<int16_t, std::shared_ptr<T>> byIndex;
        for (const auto& c : m_window.Controls)
            if (c->Index() >= 0 && c->Name().compare(m_name, Qt::CaseInsensitive) == 0)
                if (auto t = std::dynamic_pointer_cast<T>(c))
                    byIndex[c->Index()] = t;
        std::vector<std::shared_ptr<T>> r;
        for (auto& [i, c] : byIndex)
            r.push_back(c);
        return r;
    }
    int16_t Count() const { return static_cast<int16_t>(Elements().size()); }
    // VB raises 9 for LBound/UBound of an array without elements; here they are 0 and -1.
    int16_t LBound() const
    {
        auto e = Elements();
        return e.empty() ? 0 : e.front()->Index();
    }
    int16_t UBound() const
    {
        auto e = Elements();
        return e.empty() ? -1 : e.back()->Index();
    }

    Event<int16_t /*Index*/> Click;

private:
    [[noreturn]] static void RaiseElementMissing(int16_t index)
    {
        RaiseRuntime(rt::ControlArrayElementMissing, QString::number(index));
    }

    FormBase& m_window;
    QString m_name;
    std::map<int16_t, Connection> m_clicks;
};

}  // namespace vb::forms
