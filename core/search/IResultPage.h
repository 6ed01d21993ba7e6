#pragma once
// What the objects of a result page see of the page that owns them: the results its task
// fills, the condition of its last search, and the caption of its tab. The page (the user
// interface's) implements it and hands itself to their Setup; they keep it as a weak
// reference.
#include <QString>

#include <memory>

class ConditionSnap;
class ResultCollection;

class IResultPage {
public:
    virtual ~IResultPage() = default;
    // The page's results (nothing before the page is set up).
    virtual std::shared_ptr<ResultCollection> Results() const = 0;
    // The condition of the page's last search (nothing before the page is set up).
    virtual std::shared_ptr<ConditionSnap> CondSnap() const = 0;
    // Shows text as the caption of the page's tab; 91 when the page has no tab.
    virtual void SetTabCaption(const QString& text) = 0;
};
