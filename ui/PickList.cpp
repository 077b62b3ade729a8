#include "ui/PickList.h"

#include "data/DbError.h"
#include "data/IndexPages.h"
#include "data/Recordset.h"
#include "data/SqlDialect.h"
#include "ui/Convert.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/ListBox.h"
#include "ui/Tag.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <memory>

namespace {

const QString SuppressMarker = QStringLiteral("EXIT");

// Rows read at a keystroke: a screenful of the list and some to scroll.
constexpr int FirstPage = 32;

} // namespace

PickList::PickList(QLineEdit* field, ListBox* list, data::Connection& db, Config config)
    : QObject(field), m_field(field), m_list(list), m_db(&db), m_config(std::move(config))
{
    connect(field, &QLineEdit::textChanged, this, &PickList::refresh);
    field->installEventFilter(this);
    // A list stays beside its field when the window changes size.
    if (list && list->parentWidget())
        list->parentWidget()->installEventFilter(this);
}

PickList::~PickList() = default;

void PickList::refresh()
{
    if (!m_list)
        return;
    ErrorReport(m_field->window(), [this] { fill(); });
}

void PickList::fill()
{
    const Config& c = m_config;
    if (c.active && !c.active())
        return;
    if (c.hideFirst)
        m_list->hide();
    if (c.suppressMarker && Tag(c.suppressMarker) == SuppressMarker) {
        SetTag(c.suppressMarker, QString());
        return;
    }
    if (c.clearAfterMarker)
        m_list->clear();

    const QString trimmed = m_field->text().trimmed();
    const bool empty =
        c.emptyTest == EmptyTest::Trimmed ? trimmed.isEmpty() : m_field->text().isEmpty();
    const bool hasNewEntry = !c.newEntryText.isEmpty();
    auto showNewEntryOnly = [&] {
        m_list->clear();
        m_list->addItem(c.newEntryText, 0);
        showList();
    };
    if (empty) {
        if (c.emptyAction == EmptyAction::ShowNewEntryOnly)
            showNewEntryOnly();
        return;
    }

    if (fillByPages(trimmed))
        return;

    // Read forward once: find moves to the first match, the entries are the
    // rows from there on; nothing before the match is kept.
    data::Recordset rs(c.sourceQuery, *m_db, data::CursorType::ForwardOnly,
                       data::LockType::ReadOnly);
    // The pattern is tested on the result, never sent to the engine as SQL;
    // a quote in the text (pasted: paste is not filtered) is doubled so that
    // the criterion stays one text value.
    QString prefix = trimmed;
    prefix.replace(QLatin1Char('\''), QLatin1String("''"));
    bool found = false;
    if (!rs.eof()) {
        rs.moveFirst();
        rs.find(c.matchColumn + QLatin1String(" LIKE '") + prefix + QLatin1String("*'"));
        found = !rs.eof();
    }
    if (!found) {
        if (hasNewEntry)
            showNewEntryOnly();
        else
            m_list->hide();
        rs.close();
        return;
    }

    // From the first matching row to the last, in the result's order.
    const int display = rs.indexOf(c.displayColumn);
    const int code = c.dataColumn.isEmpty() ? -1 : rs.indexOf(c.dataColumn);
    // The list is emptied and its memory refilled: each name is copied into
    // its one buffer, and the result's own text is then free to be reused
    // for the next row.
    ListEntries entries = m_list->takeEntries();
    for (; !rs.eof(); rs.moveNext())
        entries.add(rs.text(display), code < 0 ? 0 : ui::ToLong(rs.field(code)));
    rs.close();

    m_list->addItems(std::move(entries));
    if (hasNewEntry)
        m_list->addItem(c.newEntryText, 0);
    showList();
}

bool PickList::fillByPages(const QString& trimmed)
{
    const Config& c = m_config;
    // The index decides the first match only for a prefix of plain
    // characters: there its order and the match agree letter for letter.
    const bool plain = std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar ch) {
        return ch.unicode() >= 0x20 && ch.unicode() < 0x7f && ch != QLatin1Char('*') &&
               ch != QLatin1Char('?');
    });
    if (!plain)
        return false;
    if (!m_pages)
        m_pages = std::make_unique<data::IndexPages>(*m_db, c.sourceQuery, c.matchColumn);
    if (!m_pages->isValid())
        return false;

    // The first row at or after the typed text is the first match, if any.
    // Each filling reads with its own position.
    const auto pages = std::make_shared<data::IndexPages>(*m_pages);
    pages->seek(trimmed);
    const QString display = c.displayColumn, code = c.dataColumn, match = c.matchColumn;
    QString firstText;
    auto readInto = [pages, display, code](ListEntries& into, int count) {
        pages->next(count, [&](const data::Recordset& rs) {
            into.add(rs.text(display), code.isEmpty() ? 0 : ui::ToLong(rs.field(code)));
        });
        return !pages->atEnd();
    };
    ListEntries first;
    const bool more = readInto(first, FirstPage);
    if (!first.empty() && match.compare(display, Qt::CaseInsensitive) == 0) {
        firstText = first.text(0).toString();
    } else if (!first.empty()) {
        // The match column of the first row, when another column is shown.
        data::IndexPages again(*m_pages);
        again.seek(trimmed);
        again.next(1, [&](const data::Recordset& rs) { firstText = rs.text(match); });
    }
    if (first.empty() || !data::likeMatch(firstText, trimmed + QLatin1Char('*'))) {
        if (!c.newEntryText.isEmpty()) {
            m_list->clear();
            m_list->addItem(c.newEntryText, 0);
            showList();
        } else {
            m_list->hide();
        }
        return true;
    }
    // Reading further goes through the window's error report: a failure
    // while scrolling is shown, and the list simply ends there.
    QPointer<QWidget> window = m_field->window();
    ListSource rest;
    if (more)
        rest = [readInto, window](ListEntries& into, int count) {
            bool left = false;
            if (!ErrorReport(window, [&] { left = readInto(into, count); }))
                return false;
            return left;
        };
    m_list->setEntries(std::move(first), std::move(rest));
    if (!c.newEntryText.isEmpty())
        m_list->addItem(c.newEntryText, 0);
    showList();
    return true;
}

void PickList::showList()
{
    place();
    m_list->show();
}

void PickList::place()
{
    QWidget* room = m_list ? m_list->parentWidget() : nullptr;
    if (!room || !(room == m_field || room->isAncestorOf(m_field)))
        return;
    constexpr int Gap = 6;
    constexpr int Margin = 4;
    constexpr int MostRows = 12;
    constexpr int LeastWidth = 140;
    const QRect field(m_field->mapTo(room, QPoint(0, 0)), m_field->size());
    const QRect bounds = room->rect().adjusted(Margin, Margin, -Margin, -Margin);
    const int left = field.right() + Gap;

    // As wide as the longest of the first entries and the scroll bar, as
    // tall as the entries, at most MostRows. Only the longest text is
    // measured: this runs on every keystroke.
    const QFontMetrics metrics(m_list->font());
    // A list still being read counts as longer than the rows shown.
    const int rows = m_list->isComplete() ? qMax(1, m_list->listCount())
                                          : qMax(MostRows + 1, m_list->loadedCount());
    const ListEntries& entries = m_list->loadedEntries();
    size_t longest = 0;
    for (size_t i = 1; i < std::min<size_t>(entries.size(), 200); ++i)
        if (entries.text(i).size() > entries.text(longest).size())
            longest = i;
    const int widest =
        entries.empty() ? 0 : metrics.horizontalAdvance(entries.text(longest).toString());
    const int frame = 2 * m_list->frameWidth();
    const int rowHeight = qMax(metrics.height() + 2, m_list->sizeHintForRow(0));
    const int scrollBar = rows > MostRows ? m_list->verticalScrollBar()->sizeHint().width() : 0;
    const int width = qBound(LeastWidth, widest + frame + scrollBar + 12, bounds.right() - left);
    const int height =
        qMin(qMin(rows, MostRows) * rowHeight + frame, bounds.bottom() - field.top());
    m_list->setGeometry(left, field.top(), width, qMax(rowHeight + frame, height));
}

bool PickList::dismiss()
{
    if (!m_list || !m_list->isShown())
        return false;
    m_list->hide();
    MoveFocusTo(m_field);
    return true;
}

bool PickList::choose(QWidget* focusTarget)
{
    if (!m_list || m_list->listIndex() < 0)
        return false;
    const QString text = m_list->list(m_list->listIndex());
    m_field->setText(text); // a change of the field: the list refreshes once more
    m_list->hide();
    MoveFocusTo(focusTarget);
    return true;
}

void PickList::attachChoice(QWidget* focusTarget, bool onDoubleClick)
{
    if (!m_list)
        return;
    const QPointer<QWidget> target(focusTarget);
    connect(m_list, &ListBox::keyPress, this, [this, target](int& keyAscii) {
        if (keyAscii == KeyCode::Enter)
            choose(target);
    });
    if (onDoubleClick)
        connect(m_list, &ListBox::dblClick, this, [this, target] { choose(target); });
}

bool PickList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_list && watched == m_list->parentWidget()) {
        if (m_list->isShown())
            place();
        return false;
    }
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_list && m_list->isShown()) {
        m_list->setListIndex(0);
        m_list->setFocus(Qt::OtherFocusReason);
    }
    return false; // the key itself is not discarded
}
