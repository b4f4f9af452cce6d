/*
 * Turns the rows that modules add into the menu bar, then keeps each built action in step with its
 * row. BuildMenus files every row under its menu, hangs submenus in their parents, orders menus by
 * Place and entries by group, and records each row's QAction in Built at the row's index, so
 * Update, Retranslate and Find reach it without searching menus. Every triggered action runs its
 * row between two calls of Settle. All rows must be added first, since the built menus hold
 * references to them.
 */
#include "editor/ActionTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <map>

namespace dover {

namespace {

// A row's own context is used when it has one, else dover::Menus, the context of the menu
// constants.
QString Translated(const char* sourceText, const char* context = nullptr) {
    return QCoreApplication::translate(context != nullptr ? context : "dover::Menus", sourceText);
}

// The text a row shows, or `text` in its place (a row's OnText).
QString RowText(const Action& row, const char* text) {
    // Dialog rows get an ellipsis after whichever text the caller passes, Text or OnText.
    QString shown = Translated(text, row.Context);
    if (row.Dialog) {
        shown += u'…';
    }
    return shown;
}

// An action row or a submenu, as it stands in its menu.
struct Entry {
    // For a submenu entry this is the submenu's Place.
    int Group;
    std::size_t Row;           // the action's row, when not a submenu
    const Menu* Sub = nullptr; // the submenu
};

} // namespace

// Doubled ampersands are swapped for a placeholder before single marks are removed, then restored
// as one literal ampersand: "&Save && Quit" becomes "Save & Quit".
QString PlainText(const char* sourceText, const char* context) {
    QString text = Translated(sourceText, context);
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

void ActionTable::Add(std::vector<Action> actions) {
    // Built actions and their slots refer to rows by index and by reference, so rows may only be
    // added before BuildMenus.
    assert(Built.empty());
    for (Action& action : actions) {
        Rows.push_back(std::move(action));
    }
}

void ActionTable::BuildMenus(QMenuBar* bar, QWidget* window) {
    std::map<const Menu*, std::vector<Entry>> entries;
    std::vector<const Menu*> topMenus;
    // A menu is marked in entries before its parent is entered, so each menu is registered once
    // and put into its parent's list only on its first visit; menus reached by no row are never
    // built.
    const std::function<void(const Menu*)> enter = [&](const Menu* menu) {
        if (entries.contains(menu)) {
            return;
        }
        entries[menu];
        if (menu->Parent == nullptr) {
            topMenus.push_back(menu);
        } else {
            enter(menu->Parent);
            entries[menu->Parent].push_back({menu->Place, 0, menu});
        }
    };
    for (std::size_t row = 0; row < Rows.size(); ++row) {
        enter(Rows[row].In);
        entries[Rows[row].In].push_back({Rows[row].Group, row});
    }
    // Equal places keep the order in which rows first reached their menus.
    std::stable_sort(topMenus.begin(), topMenus.end(),
                     [](const Menu* a, const Menu* b) { return a->Place < b->Place; });

    Built.assign(Rows.size(), nullptr);
    std::map<QMenu*, QActionGroup*> sets; // of the rows that are OneOf, by menu
    const std::function<void(QMenu*, const Menu*)> fill = [&](QMenu* qmenu, const Menu* menu) {
        std::vector<Entry>& list = entries[menu];
        // Stable sort by group keeps the order of addition within a group; a separator goes
        // wherever the group changes, so groups 0, 0, 1 give two items, a line, one item.
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry& a, const Entry& b) { return a.Group < b.Group; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0 && list[i].Group != list[i - 1].Group) {
                qmenu->addSeparator();
            }
            if (list[i].Sub != nullptr) {
                QMenu* sub = qmenu->addMenu(Translated(list[i].Sub->Title));
                BuiltMenus.emplace_back(list[i].Sub, sub);
                fill(sub, list[i].Sub);
                continue;
            }
            const Action& row = Rows[list[i].Row];
            if (row.Choices) {
                QMenu* choices = qmenu->addMenu(RowText(row, row.Text));
                // The list is rebuilt each time the submenu opens, so it shows what Choices
                // returns now.
                QObject::connect(choices, &QMenu::aboutToShow, choices, [this, choices, &row] {
                    choices->clear();
                    for (const Choice& choice : row.Choices()) {
                        QObject::connect(choices->addAction(choice.Text), &QAction::triggered,
                                         choices, [this, run = choice.Run] {
                                             Settled();
                                             run();
                                             Settled();
                                         });
                    }
                });
                // The submenu's action stands for the row, so Update can enable or disable the
                // whole submenu.
                Built[list[i].Row] = choices->menuAction();
                continue;
            }
            QAction* action = qmenu->addAction(RowText(row, row.Text));
            action->setShortcuts(row.Keys);
            // Rows with OnText show their state by text, not a check mark.
            action->setCheckable(row.On && row.OnText == nullptr);
            if (row.OneOf) {
                // One QActionGroup per menu holds all its OneOf rows; it is exclusive by default
                // and owned by the menu.
                auto*& set = sets[qmenu];
                if (set == nullptr) {
                    set = new QActionGroup(qmenu);
                }
                set->addAction(action);
            }
            QObject::connect(action, &QAction::triggered, action, [this, &row] {
                Settled();
                row.Run();
                Settled();
            });
            // On the window, the shortcuts act even while no menu is open.
            window->addAction(action);
            Built[list[i].Row] = action;
        }
    };
    for (const Menu* menu : topMenus) {
        QMenu* top = bar->addMenu(Translated(menu->Title));
        BuiltMenus.emplace_back(menu, top);
        fill(top, menu);
    }
    Update();
}

void ActionTable::Retranslate() {
    for (const auto& [menu, qmenu] : BuiltMenus) {
        qmenu->setTitle(Translated(menu->Title));
    }
    for (std::size_t row = 0; row < Built.size(); ++row) {
        if (Built[row] != nullptr) {
            // OnText rows get Text back here; the Update below restores OnText while On holds.
            Built[row]->setText(RowText(Rows[row], Rows[row].Text));
        }
    }
    Update();
}

void ActionTable::Update() {
    for (std::size_t row = 0; row < Built.size(); ++row) {
        QAction* action = Built[row];
        if (action == nullptr) {
            continue;
        }
        const Action& source = Rows[row];
        action->setEnabled(!source.Enabled || source.Enabled());
        if (source.On && source.OnText != nullptr) {
            action->setText(RowText(source, source.On() ? source.OnText : source.Text));
        } else if (source.On) {
            action->setChecked(source.On());
        }
    }
}

QStringList ActionTable::ShortcutList() const {
    QStringList lines;
    for (const Action& row : Rows) {
        if (row.Keys.isEmpty()) {
            continue;
        }
        QStringList keys;
        for (const QKeySequence& key : row.Keys) {
            keys << key.toString(QKeySequence::NativeText);
        }
        lines << keys.join(QLatin1String(", ")) + u'\t' + PlainText(row.Text, row.Context);
    }
    return lines;
}

QAction* ActionTable::Find(const char* text) const {
    // Before BuildMenus, Built is empty and the result is null; otherwise the first row with that
    // source text wins.
    Settled();
    for (std::size_t row = 0; row < Rows.size() && row < Built.size(); ++row) {
        if (std::strcmp(Rows[row].Text, text) == 0) {
            return Built[row];
        }
    }
    return nullptr;
}

} // namespace dover
