#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ListBox;
class QLineEdit;
class QWidget;

namespace data {
class Connection;
class IndexPages;
} // namespace data

// Type-ahead pick-list: a list under a text field that shows the known
// values from the first one the typed text begins with, refreshed on every
// change of the field's text (typed, deleted, pasted or set by code).
class PickList : public QObject {
    Q_OBJECT
public:
    enum class EmptyTest { AsTyped, Trimmed };
    enum class EmptyAction {
        Stop,            // nothing more (after the hide-first step, if any)
        Nothing,         // the same: the list is left as it is
        ShowNewEntryOnly // the list holds only the new-record entry, shown
    };

    struct Config {
        std::function<bool()> active; // empty: always active
        bool hideFirst = false;       // hide the list before anything else
        EmptyTest emptyTest = EmptyTest::AsTyped;
        EmptyAction emptyAction = EmptyAction::Stop;
        QString sourceQuery;
        QString matchColumn;              // compared with the trimmed text as a prefix
        QString displayColumn;            // entry text
        QString dataColumn;               // item data; empty: none
        QPointer<QObject> suppressMarker; // its tag "EXIT" skips one refresh
        QString newEntryText;             // e.g. "<New>": entry 0, list shown even without a match
        bool clearAfterMarker = false;    // empty the list right after the marker test
    };

    // Refreshes on every textChanged of field; Down-arrow in field moves into
    // a visible list. Owned by the field.
    PickList(QLineEdit* field, ListBox* list, data::Connection& db, Config config);
    ~PickList() override;

    QLineEdit* field() const { return m_field; }
    ListBox* list() const { return m_list; }
    const Config& config() const { return m_config; }

    // One refresh. A database failure is shown with the error report; it
    // never ends the program.
    void refresh();

    // Pick-list choice: the selected entry's text into the field, the list
    // hidden, the focus to focusTarget. False (nothing done) when no entry
    // is selected.
    bool choose(QWidget* focusTarget);
    // Runs choose(focusTarget) on Enter in the list, and on a double-click
    // when asked.
    void attachChoice(QWidget* focusTarget, bool onDoubleClick = true);

    // Esc while the list is shown: the list is hidden and the focus goes
    // back to the field. False when the list was not shown.
    bool dismiss();

    // The list stands beside its field, at the field's right and from its
    // top down, inside the list's parent, as tall and wide as its entries
    // need within the room there: it never covers the fields below.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    // A source read through an index of the match column: the list is read
    // a page at a time from a seek to the typed text. False when the source
    // or the text does not allow it.
    bool fillByPages(const QString& trimmed);
    void showList();

    QLineEdit* m_field;
    QPointer<ListBox> m_list;
    data::Connection* m_db;
    Config m_config;
    // How the source is read by pages, found once; each filling copies it.
    std::unique_ptr<data::IndexPages> m_pages;
};
