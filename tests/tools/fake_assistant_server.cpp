// The loopback fake of the maker's assistant endpoints as a program, for trying the app by hand:
//   build/test/tests/fake_assistant_server
//   VADAVUV_API_BASE_URL=<the printed address> build/test/src/vadavuv
// Every chat turn is answered by streaming the user's words back in a few pieces.
#include "support/fake_assistant_backend.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vadavuv::test::FakeHttpServer server;
  if (!server.start()) {
    QTextStream(stderr) << "could not listen on 127.0.0.1\n";
    return 1;
  }
  vadavuv::test::FakeAssistantBackend assistant(server);
  assistant.widgetGenerateAnswer = {{"type", "error"}, {"message", "This fake makes no widgets"}};
  assistant.widgetCopyAnswer = assistant.widgetGenerateAnswer;
  QTextStream(stdout) << "VADAVUV_API_BASE_URL=" << server.baseUrl().toString() << Qt::endl;
  return app.exec();
}
