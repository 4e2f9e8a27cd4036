// Loaded into the real executable (LD_PRELOAD) by the quit test: once the window is up it opens
// the assistant as a user does from the keyboard (the command palette's keys, Enter on its first
// row, "Ask vadavuv.ai"), waits until a chat is shown, says so on standard output and closes the
// window. With CHAT_AND_QUIT_PROBE_SHOW_ALL set to a conversation's title it signs in with
// CHAT_AND_QUIT_PROBE_EMAIL and CHAT_AND_QUIT_PROBE_PASSWORD from the chat's notice, opens that
// conversation from the chat's history, presses "Show all" on its answer and quits with Ctrl+Q at
// once. With CHAT_AND_QUIT_PROBE_ASK set instead it signs in the same way, asks that question in
// the chat's field and, once the answer starts to show, says "probe: answering" and waits for
// the test to end the run (with CHAT_AND_QUIT_PROBE_THEN=ctrl+q it quits with Ctrl+Q itself).
// It knows only Qt: the widgets are found by their object names.
#include <QApplication>
#include <QCoreApplication>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

enum class Step {
  waitForWindow,
  waitForDesktop,
  openPalette,
  choose,
  waitForChat,
  signIn,
  fillSignIn,
  openHistory,
  pickConversation,
  showAll,
  waitForAnswer,
  closing
};

QMainWindow* shownMainWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<QMainWindow*>(top);
    if (window && window->isVisible() && window->centralWidget()) return window;
  }
  return nullptr;
}

// The desktop shell is up once its sidebar shows (the palette takes keys only on the desktop).
bool desktopShown(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("DesktopSidebarNavigation"))) return true;
  return false;
}

QWidget* shownChat(QWidget* within) {
  for (const char* name : {"assistantDetailChat", "assistantPageChat"}) {
    for (QWidget* w : within->findChildren<QWidget*>(QString::fromLatin1(name)))
      if (w->isVisible()) return w;
  }
  return nullptr;
}

QWidget* shownNamed(QWidget* within, const char* name) {
  for (QWidget* w : within->findChildren<QWidget*>(QString::fromLatin1(name)))
    if (w->isVisible() && w->isEnabled()) return w;
  return nullptr;
}

// After the probe's turn: a click that opens a modal dialog runs the dialog's own loop, in which
// the probe's timer must go on.
void click(QWidget* w) {
  QTimer::singleShot(0, w, [w] { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); });
}

void say(const char* line) {
  std::fprintf(stdout, "%s\n", line);
  std::fflush(stdout);
}

void startProbe() {
  if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE")) {
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
      std::fprintf(stderr, "probe: about to quit\n");
      std::fflush(stderr);
    });
  }
  auto* timer = new QTimer(QCoreApplication::instance());
  // The state lives in the slot, which goes with the timer when the application ends.
  struct State {
    Step step = Step::waitForWindow;
    int ticks = 0;
    int waited = 0;
  };
  QObject::connect(timer, &QTimer::timeout, timer, [timer, state = State{}]() mutable {
    ++state.ticks;
    // Bounded by the number of looks, not by the clock: a chat that never opens still ends the run.
    if (state.ticks > 3000 && state.step != Step::closing) {
      QWidget* focus = QApplication::focusWidget();
      std::fprintf(stdout, "probe: no chat opened (step %d, focus %s)\n", static_cast<int>(state.step),
                   focus ? focus->metaObject()->className() : "none");
      std::fflush(stdout);
      state.step = Step::closing;
    }
    QMainWindow* window = shownMainWindow();
    switch (state.step) {
      case Step::waitForWindow:
        // The start-up sequence has put its first page up once the shell's sidebar is there.
        if (window && window->findChild<QWidget*>(QStringLiteral("appContent"))) {
          // A desktop-sized window, as the user's screen gives it.
          window->resize(1600, 1000);
          state.step = Step::waitForDesktop;
        }
        return;
      case Step::waitForDesktop:
        if (desktopShown(window)) state.step = Step::openPalette;
        return;
      case Step::openPalette:
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        state.step = Step::choose;
        return;
      case Step::choose: {
        // The palette's field takes the keys once it is up (another field may hold the focus
        // until then); a palette that did not open is asked for again.
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!field || field->objectName() != QLatin1String("commandSearchField")) {
          if (++state.waited > 250) {
            state.waited = 0;
            state.step = Step::openPalette;
          }
          return;
        }
        {
          if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE")) {
            for (QObject* o = field; o; o = o->parent())
              std::fprintf(stderr, "probe: focus in %s %s\n", o->metaObject()->className(), qPrintable(o->objectName()));
          }
          QTest::keyClick(field, Qt::Key_Return);
          state.step = Step::waitForChat;
        }
        return;
      }
      case Step::waitForChat:
        if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE") && state.ticks % 500 == 0) {
          for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* w : top->findChildren<QWidget*>())
              if (w->objectName().contains(QLatin1String("Chat")) || w->objectName().contains(QLatin1String("chat")))
                std::fprintf(stderr, "probe: %s %s visible %d\n", w->metaObject()->className(), qPrintable(w->objectName()), w->isVisible());
        }
        if (window && shownChat(window)) {
          say("probe: chat open");
          const bool signsIn =
              qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_SHOW_ALL") || qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_ASK");
          state.step = signsIn ? Step::signIn : Step::closing;
        } else if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                   field && field->objectName() == QLatin1String("commandSearchField") && ++state.waited > 100) {
          // The palette is still open: its rows came after the first Enter; press it again.
          state.waited = 0;
          QTest::keyClick(field, Qt::Key_Return);
        }
        return;
      case Step::signIn:
        if (QWidget* button = window && shownChat(window) ? shownNamed(shownChat(window), "agentChatSignInButton") : nullptr) {
          click(button);
          state.step = Step::fillSignIn;
        }
        return;
      case Step::fillSignIn: {
        // The sign-in form, in its dialog or on its page.
        QLineEdit* email = nullptr;
        QLineEdit* password = nullptr;
        QWidget* submit = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (!top->isVisible()) continue;
          // A field is a line edit in the kit's frame.
          const auto edit = [](QWidget* field) -> QLineEdit* {
            if (!field) return nullptr;
            if (auto* own = qobject_cast<QLineEdit*>(field)) return own;
            return field->findChild<QLineEdit*>();
          };
          if (!email) email = edit(shownNamed(top, "email_field"));
          if (!password) password = edit(shownNamed(top, "password_field"));
          if (!submit) submit = shownNamed(top, "sign_in_submit_button");
        }
        if (!email || !password || !submit) return;
        email->setFocus();
        QTest::keyClicks(email, qEnvironmentVariable("CHAT_AND_QUIT_PROBE_EMAIL"));
        password->setFocus();
        QTest::keyClicks(password, qEnvironmentVariable("CHAT_AND_QUIT_PROBE_PASSWORD"));
        click(submit);
        state.step = Step::openHistory;
        return;
      }
      case Step::openHistory:
        // Signed in, the chat itself shows in place of the notice.
        if (window && shownChat(window) && shownNamed(shownChat(window), "agentChatSignInNotice")) return;
        if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_ASK")) {
          QWidget* chat = window ? shownChat(window) : nullptr;
          auto* field = chat ? qobject_cast<QPlainTextEdit*>(shownNamed(chat, "agentChatField")) : nullptr;
          if (!field) return;
          window->activateWindow();
          QApplication::setActiveWindow(window);
          field->setFocus();
          QTest::keyClicks(field, qEnvironmentVariable("CHAT_AND_QUIT_PROBE_ASK"));
          QTest::keyClick(field, Qt::Key_Return);
          state.step = Step::waitForAnswer;
          return;
        }
        if (QWidget* history = window ? shownNamed(shownChat(window), "agentChatHistory") : nullptr) {
          click(history);
          state.step = Step::pickConversation;
        }
        return;
      case Step::pickConversation: {
        const QString title = qEnvironmentVariable("CHAT_AND_QUIT_PROBE_SHOW_ALL");
        for (QWidget* top : QApplication::topLevelWidgets()) {
          auto* menu = qobject_cast<QMenu*>(top);
          if (!menu || !menu->isVisible()) continue;
          for (QAction* action : menu->actions()) {
            if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE")) std::fprintf(stderr, "probe: menu %s\n", qPrintable(action->text()));
            if (!action->text().startsWith(title)) continue;
            const QPoint at = menu->actionGeometry(action).center();
            QTimer::singleShot(0, menu, [menu, at] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); });
            state.step = Step::showAll;
            return;
          }
        }
        return;
      }
      case Step::showAll:
        if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE") && state.ticks % 250 == 0 && window) {
          for (QWidget* w : window->findChildren<QWidget*>())
            if (w->objectName().startsWith(QLatin1String("agentChat")) && w->isVisible())
              std::fprintf(stderr, "probe: %s enabled %d\n", qPrintable(w->objectName()), w->isEnabled());
        }
        if (QWidget* button = window && shownChat(window) ? shownNamed(shownChat(window), "agentChatShowAll") : nullptr) {
          timer->stop();
          QTimer::singleShot(0, button, [button, window] {
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            say("probe: show all");
            // The quit at once, while the rest is laid out.
            say("probe: quit");
            // The window the user comes back to after the sign-in dialog is the active one again.
            window->activateWindow();
            QApplication::setActiveWindow(window);
            if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE")) {
              std::fprintf(stderr, "probe: active %s\n", QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
            }
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
          });
        }
        return;
      case Step::waitForAnswer:
        if (window && shownChat(window) && shownNamed(shownChat(window), "agentChatAssistantText")) {
          timer->stop();
          say("probe: answering");
          if (qEnvironmentVariable("CHAT_AND_QUIT_PROBE_THEN") != QLatin1String("ctrl+q")) return;
          QTimer::singleShot(0, window, [window] {
            say("probe: quit");
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
          });
        }
        return;
      case Step::closing:
        timer->stop();
        // The window's close, as its close button gives it; the last window closed quits.
        if (window) window->close();
        return;
    }
  });
  timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
