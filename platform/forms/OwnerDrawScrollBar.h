#pragma once
// A scroll bar of the owner-drawn list. It draws itself again only when what it shows changed:
// a list box that gains a line below its visible ones moves the range of its scroll bar, but
// once the thumb is as short as it gets and stays at the top, not a pixel of the bar changes,
// and a long list gains a line for every match of a search, with a paint in between. Range,
// value and steps still change at once; only the redraw that would show nothing new is left
// out. Mouse, hover, focus, palette and size changes draw as any scroll bar does.
#include <QRect>
#include <QScrollBar>
#include <QStyle>

#include <array>
#include <optional>

namespace vb::forms {

class OwnerDrawScrollBar : public QScrollBar {
public:
    explicit OwnerDrawScrollBar(Qt::Orientation orientation);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the style draws: the parts' rectangles, the state and which ends are reached.
    struct Look {
        std::array<QRect, 8> parts;
        QStyle::State state;
        QStyle::SubControls active;
        bool atMinimum = false;
        bool atMaximum = false;
        bool empty = false;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;

    // The look last drawn, or asked to be drawn.
    std::optional<Look> m_shown;
};

}  // namespace vb::forms
