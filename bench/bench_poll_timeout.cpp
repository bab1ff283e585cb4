// The register wait of 600 polls of 10 ms under the real clock: it must take about 6 s when nothing
// arrives, and end at once when something does.
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

int main()
{
    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    const bool got = platform::PollUntil([] { return false; }, 10, 600);
    const double idle = std::chrono::duration<double>(clock::now() - t0).count();
    std::printf("600 x 10 ms poll, nothing arrives: %s after %.3f s (aim: 6.000 s)\n", got ? "true" : "false", idle);

    std::atomic<bool> flag{false};
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        flag = true;
        platform::CurrentClock().Notify();
    });
    t0 = clock::now();
    platform::PollUntil([&] { return flag.load(); }, 10, 600);
    const double early = std::chrono::duration<double>(clock::now() - t0).count() * 1000;
    t.join();
    std::printf("arrival after 3 ms seen after %.2f ms (aim: under 10 ms, the poll step)\n", early);
    return 0;
}
