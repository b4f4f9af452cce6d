#pragma once

// The menu bar as data: every command is a row (its menu, its text with the
// accelerator, its shortcuts, what it runs and when it can act). A module adds
// its own small table in one line (ActionTable::Add); the main window turns
// all of them into menus once, and the display brings every action's enabled
// state up to date with each ShowControls.

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace dover {

// A menu of the menu bar, or a submenu. Menus stand in the bar in the order of
// `Place`; a submenu stands among its parent's actions as if it were an action
// of group `Place`. Texts are source texts, translated in the context
// "dover::Menus".
struct Menu {
    const char* Title;
    int Place;
    const Menu* Parent = nullptr;
};

inline constexpr Menu FileMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Файл"), 10};
inline constexpr Menu EditMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Правка"), 20};
inline constexpr Menu FrameMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Кадр"), 30};
inline constexpr Menu TransformMenu{QT_TRANSLATE_NOOP("dover::Menus", "П&реобразования"), 40};
inline constexpr Menu EffectMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Эффекты"), 50};
inline constexpr Menu ViewMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Вид"), 55};
inline constexpr Menu HelpMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Справка"), 90};

// One entry of a submenu that is made anew each time it opens.
struct Choice {
    QString Text;
    std::function<void()> Run;
};

// One command of the menu bar.
struct Action {
    const Menu* In = nullptr;
    // Actions of one menu stand by group, then in the order they were added;
    // a line parts two groups.
    int Group = 0;
    const char* Text = nullptr; // QT_TRANSLATE_NOOP("dover::Menus", "&Отменить")
    // The context Text is translated under, when it is not "dover::Menus": a
    // row made from a registry keeps the registry's text and context.
    const char* Context = nullptr;
    // The command asks for more in a dialog first: "…" follows the text.
    bool Dialog = false;
    QList<QKeySequence> Keys{}; // window-wide shortcuts
    std::function<void()> Run{};
    std::function<bool()> Enabled{}; // when it can act; always when empty
    // A check item, checked while `On` holds; with `OnText` the item shows that
    // text instead while `On` holds (Воспроизвести becomes Остановить).
    std::function<bool()> On{};
    const char* OnText = nullptr;
    // A check item of a set in its menu of which one is always checked (a
    // radio item): choosing the checked one again leaves it checked.
    bool OneOf = false;
    // A submenu of choices made when it opens (the recent files), instead of Run.
    std::function<QList<Choice>()> Choices{};
};

// Every action of the menu bar, in the order added.
class ActionTable {
public:
    // Every module adds its rows before the main window builds the menus
    // (start-up); the built menus run the rows where they are.
    void Add(std::vector<Action> actions);

    // Makes the menus on `bar`, and puts every action's shortcuts on `window`.
    void BuildMenus(QMenuBar* bar, QWidget* window);
    // Each action's enabled state, check mark and text, as its row says now.
    void Update();
    // Every menu title and action text again, in the interface's language as
    // it is now (after a switch of language), then Update.
    void Retranslate();

    // Every shortcut with its action's text, in menu order: "Ctrl+Z\tОтменить".
    QStringList ShortcutList() const;
    // The built action whose source text is `text` (null when there is none).
    QAction* Find(const char* text) const;

    // Runs before and after each row's function, and before Find: the
    // display brings the window in line with the document, so that every
    // action starts from, and leaves, a window that shows it.
    std::function<void()> Settle;

private:
    void Settled() const {
        if (Settle) {
            Settle();
        }
    }

    std::vector<Action> Rows;
    std::vector<QAction*> Built; // by row, once built
    std::vector<std::pair<const Menu*, QMenu*>> BuiltMenus;
};

// A row's text in the interface's language, without its accelerator mark.
QString PlainText(const char* sourceText, const char* context = nullptr);

} // namespace dover
