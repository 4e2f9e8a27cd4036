// The loopback fakes of the maker's backend, its sign-in service and its assistant endpoints as a
// program, for trying the app by hand:
//   build/test/tests/fake_assistant_server
//   VADAVUV_API_BASE_URL=<printed> VADAVUV_AUTH_SERVICE_URL=<printed> build/test/src/vadavuv
// then sign in with the printed account. As the real backend, the assistant answers only a
// signed-in user; every chat turn streams the user's words back in a few pieces.
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vadavuv::test::FakeVadavuvBackend backend;
  if (!backend.start()) {
    QTextStream(stderr) << "could not listen on 127.0.0.1\n";
    return 1;
  }
  backend.addAccount(QStringLiteral("aino@example.com"), QStringLiteral("juoksu-2024"), QStringLiteral("Aino"));
  vadavuv::test::FakeAssistantBackend assistant(backend.backend());
  assistant.widgetGenerateAnswer = {{"type", "error"}, {"message", "This fake makes no widgets"}};
  assistant.widgetCopyAnswer = assistant.widgetGenerateAnswer;
  QTextStream out(stdout);
  out << "VADAVUV_API_BASE_URL=" << backend.backendUrl().toString() << Qt::endl;
  out << "VADAVUV_AUTH_SERVICE_URL=" << backend.signInUrl().toString() << Qt::endl;
  out << "account: aino@example.com / juoksu-2024" << Qt::endl;
  return app.exec();
}
