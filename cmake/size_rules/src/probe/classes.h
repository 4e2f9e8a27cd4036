// Run with --members 3: Wide has a method too many and Heavy a field too many; Full is at the
// limit of both.
#pragma once
#include <functional>
#include <map>

namespace probe {

class Wide {
 public:
  Wide();
  ~Wide();
  void one();
  void two() const { }
};

struct Heavy {
  int a = 0;
  std::map<int, int> b;
  double c, d;
};

class Full {
  Q_OBJECT
  Q_PROPERTY(int a READ a WRITE setA)

 public:
  Full(const Full&) = delete;
  Full& operator=(const Full&) = delete;
  static constexpr int kLimit = 3;
  static int count;
  int a() const;
  void setA(int value);

 signals:
  void aChanged();

 private:
  struct Inner {
    int x;
  };
  enum class Kind { one, two, three, four };
  using Callback = std::function<void(int, int)>;
  friend class Wide;

  std::function<void(int, int)> callback_;
  int a_ = std::max(1, 2);
  Inner inner_{};
};

}  // namespace probe
