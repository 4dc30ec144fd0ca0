#pragma once

namespace Net {

// Tokens that refill at a steady rate up to a capacity; a request takes its cost or is refused.
// Times are seconds on any clock that never goes back.
class TokenBucket {
  public:
    TokenBucket(double ratePerSecond, double capacity, double now);

    // Whether `cost` tokens are there now.
    bool Has(double cost, double now);
    // Takes `cost` tokens when there are that many; otherwise takes nothing and refuses.
    bool Take(double cost, double now);
    // Takes `cost` tokens even when that leaves a debt.
    void Spend(double cost, double now);
    // How long until `cost` tokens are there (0 when they are now).
    double SecondsUntil(double cost, double now);
    // Whether it has refilled to its capacity.
    bool Full(double now);

  private:
    void Refill(double now);

    double _rate;
    double _capacity;
    double _tokens;
    double _last;
};

}  // namespace Net
