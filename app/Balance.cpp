/*
 * Plays seeded bot duels in forked worker processes and reports how each level came out.
 * runBalance lists the jobs, deals them out and reads one text line per duel back through a pipe
 * for each worker; work, playBotDuel and serialise run on the worker's side, parse and the tables
 * on the parent's. A duel builds its own runtime, settings folder and bot, so the duels of one
 * worker share only process-wide things such as the log sink and the engine's seeded random state.
 * A pipe has to be read to its end before its worker is waited for.
 */
#include "Balance.h"

#include "Bot.h"
#include "TemporaryFolder.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"
#include "game/match/Difficulty.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Fixed, so a duel's course does not hang on the machine's speed. The limit below is 54000 such
// frames, or 900 seconds.
constexpr double frameDelta = 1.0 / 60;
// A duel still running after fifteen minutes of play counts as unfinished.
constexpr int frameLimit = 60 * 60 * 15;
// The prize is paid one second after the end; a little more leaves room for the frame it lands in.
constexpr float prizeWait = 1.5f;
// Compared with the whole log line, so it must match the logged text exactly or the enemy's shots
// count as none.
constexpr const char* enemyFiredLine = "Enemy Fired!";

// A name's position is its level number: runBalance uses it as the job's level, and summarise
// keeps the same order for its rows.
std::vector<std::string> levelNames() {
    std::vector<std::string> names;
    for (int level = 0; level < match::levelCount; ++level)
        names.push_back(match::levelName(level));
    return names;
}

// Null when no object carries the tag. playBotDuel looks the object up again on each frame instead
// of holding a pointer that could outlive it.
template <class T> T* componentWithTag(engine::Runtime& runtime, std::string_view tag) {
    engine::GameObject* object = runtime.findWithTag(tag);
    return object ? object->getComponent<T>() : nullptr;
}

// The field order is the one parse reads. The two booleans go out as 0 or 1, and 17 digits are
// enough to bring a double back unchanged.
std::string serialise(const DuelOutcome& duel) {
    std::ostringstream line;
    line.precision(17);
    line << duel.level << ' ' << duel.seed << ' ' << duel.finished << ' ' << duel.playerWon << ' '
         << duel.enemyShots << ' ' << duel.enemyHits << ' ' << duel.playerShots << ' ' << duel.playerHits
         << ' ' << duel.turns << ' ' << duel.seconds << ' ' << duel.prize << '\n';
    return line.str();
}

// Stops at the first field that cannot be read, so a line cut off before its last field adds no
// duel and runBalance finds fewer duels than jobs.
std::vector<DuelOutcome> parse(const std::string& text) {
    std::vector<DuelOutcome> outcomes;
    std::istringstream lines{text};
    DuelOutcome duel;
    while (lines >> duel.level >> duel.seed >> duel.finished >> duel.playerWon >> duel.enemyShots >>
           duel.enemyHits >> duel.playerShots >> duel.playerHits >> duel.turns >> duel.seconds >> duel.prize)
        outcomes.push_back(duel);
    return outcomes;
}

// A write to a pipe may take only part of the text, so the loop goes on from `done`; an
// interrupting signal is retried and does not count as a failure.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Returns at end-of-file, which comes once every copy of the pipe's write end is closed. A read
// error also ends it, with the text that had arrived.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

struct Job {
    int level;
    std::uint64_t seed;
};

// Runs in a forked worker: its share of the jobs, one line each to `fd`.
[[noreturn]] void work(const std::vector<Job>& jobs, const BalanceOptions& options, int fd) {
    // Once a write fails, the && below skips the remaining duels, as their results could not be
    // delivered.
    bool ok = true;
    try {
        for (const Job& job : jobs)
            ok = ok && writeAll(fd, serialise(playBotDuel(options.assets, job.level, job.seed)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "longdraw: --balance: %s\n", error.what());
        ok = false;
    }
    ::close(fd);
    // Leaves without running the exit handlers or flushing the stdio buffers inherited from the
    // parent, which are the parent's to deal with.
    std::_Exit(ok ? 0 : 1);
}

// The CPUs this process may run on, which taskset, a container or a batch system may hold below the
// machine's count.
long usableCpus() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return CPU_COUNT(&allowed);
    return ::sysconf(_SC_NPROCESSORS_ONLN);
}

// Needs at least one job, since the clamp's upper bound is the number of jobs: 16 CPUs and 4 jobs
// give 4 workers. The lower bound also turns a CPU count of -1, sysconf's failure, into 1.
int workerCount(const BalanceOptions& options, std::size_t jobs) {
    const long cpus = options.workers > 0 ? options.workers : usableCpus();
    return static_cast<int>(std::clamp<long>(cpus, 1, static_cast<long>(jobs)));
}

} // namespace

DuelOutcome playBotDuel(const std::filesystem::path& assets, int level, std::uint64_t seed) {
    DuelOutcome duel;
    duel.level = level;
    duel.seed = seed;
    // The duel's lines are counted, not shown; declared before the runtime, so it outlives every line the
    // runtime may log as it goes.
    int enemyShots = 0;
    engine::setLogSink([&enemyShots](std::string_view line) {
        if (line == enemyFiredLine)
            ++enemyShots;
    });
    // Drops the sink on every way out, exceptions included, because it refers to the local count.
    // Being declared before the runtime, it is destroyed after it.
    const struct Quiet {
        ~Quiet() { engine::setLogSink({}); }
    } quiet;

    TemporaryFolder folder{"longdraw-balance"};
    engine::SettingsStore settings{folder.path()};
    engine::Stage stage{{.mode = engine::DisplayMode::None}, assets / "art", false};
    addGameSounds(stage.sounds());
    addGameMusic(stage.sounds());
    engine::Runtime runtime{engine::Resources{assets}, settings};
    registerGameComponents(runtime.components());
    const auto drawers = stage.show(runtime);
    // The engine's generator and the bot's own both start from the duel's seed, and before the
    // scene loads, so draws made while loading repeat too.
    engine::Random::seed(seed);
    Bot bot{runtime, seed};
    runtime.setInputSource(&bot);

    // The level as a player picks it on the menu, so the duel plays and pays as that player's does.
    settings.setInt(match::gameModeKey, match::duelMode);
    settings.setInt(match::enemySkillKey, level);
    runtime.loadSceneNow("Game");

    const auto* startingPlayer = componentWithTag<PlayerController>(runtime, "Player");
    const auto* startingEnemy = componentWithTag<EnemyController>(runtime, "enemy");
    if (!startingPlayer || !startingEnemy)
        throw std::runtime_error("the scene \"Game\" has no player or no enemy to play");
    int playerHealth = startingPlayer->playerCurrentHealth;
    int enemyHealth = startingEnemy->enemyCurrentHealth;
    std::optional<float> endedAt;
    for (int frame = 0; frame < frameLimit; ++frame) {
        runtime.frame(frameDelta);
        if (const auto* player = componentWithTag<PlayerController>(runtime, "Player")) {
            // Counts frames in which health fell: a drop from 100 to 80 adds one, and the frames
            // that stay at 80 add nothing.
            duel.enemyHits += player->playerCurrentHealth < playerHealth;
            playerHealth = player->playerCurrentHealth;
        }
        if (const auto* enemy = componentWithTag<EnemyController>(runtime, "enemy")) {
            duel.playerHits += enemy->enemyCurrentHealth < enemyHealth;
            enemyHealth = enemy->enemyCurrentHealth;
        }
        const float now = runtime.clock().timeSinceLevelLoad();
        // Taken once, on the first frame that sees the match over; the frames after it run only
        // for the prize.
        if (match::state(runtime).gameIsFinished && !endedAt) {
            endedAt = now;
            duel.playerWon = match::state(runtime).isEnemyDead;
            duel.turns = match::state(runtime).round;
        }
        // A match that ended at 42.0 s runs on until the clock reaches 43.5 s, and only then
        // counts as finished.
        if (endedAt && now >= *endedAt + prizeWait) {
            duel.finished = true;
            break;
        }
    }
    duel.enemyShots = enemyShots;
    duel.playerShots = match::state(runtime).playerArrowShot;
    // The wait for the prize is left out; a duel without an end gets the time at which the frame
    // limit stopped it.
    duel.seconds = endedAt.value_or(runtime.clock().timeSinceLevelLoad());
    duel.prize = match::state(runtime).playerCoins;
    return duel;
}

int runBalance(const BalanceOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> names = levelNames();
    std::vector<Job> jobs;
    for (int level = 0; level < static_cast<int>(names.size()); ++level) {
        // The seed grows across levels: with 100 duels a level and a first seed of 1, level 0 gets
        // 1 to 100 and level 1 gets 101 to 200.
        for (int duel = 0; duel < options.duelsPerLevel; ++duel)
            jobs.push_back({level, options.firstSeed + jobs.size()});
    }

    const int workers = workerCount(options, jobs.size());
    std::vector<std::pair<pid_t, int>> running;
    // Empties the stdio buffers before the forks, so no worker starts with a copy of pending
    // output that it could print again.
    std::fflush(nullptr);
    for (int worker = 0; worker < workers; ++worker) {
        std::vector<Job> share;
        // Deals the jobs out in turn, so each share mixes the levels: with 4 workers, worker 1
        // gets jobs 1, 5, 9 and so on.
        for (std::size_t job = static_cast<std::size_t>(worker); job < jobs.size();
             job += static_cast<std::size_t>(workers))
            share.push_back(jobs[job]);
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::runtime_error("--balance: cannot make a pipe for a worker");
        const pid_t pid = ::fork();
        if (pid < 0)
            throw std::runtime_error("--balance: cannot start a worker process");
        if (pid == 0) {
            ::close(ends[0]);
            // The worker inherited the read ends of the earlier pipes, which only the parent uses.
            for (const auto& [otherPid, otherFd] : running)
                ::close(otherFd);
            work(share, options, ends[1]);
        }
        ::close(ends[1]);
        // The parent's write end is closed by now. Left open, it would be inherited by later
        // workers and keep readAll from seeing the end of this pipe.
        running.emplace_back(pid, ends[0]);
    }

    std::vector<DuelOutcome> outcomes;
    bool workersOk = true;
    for (const auto& [pid, fd] : running) {
        // Reading comes before waitpid: a worker blocked on a full pipe could not exit while the
        // parent waited for it.
        const std::vector<DuelOutcome> got = parse(readAll(fd));
        ::close(fd);
        outcomes.insert(outcomes.end(), got.begin(), got.end());
        int status = 0;
        ::waitpid(pid, &status, 0);
        workersOk = workersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const std::vector<BalanceRow> rows = summarise(outcomes, names);
    std::printf("%s", formatTable(rows).c_str());
    std::printf("%zu duels in %.1f s over %d %s\n", outcomes.size(), seconds, workers,
                workers == 1 ? "process" : "processes");
    int status = 0;
    // The table above is printed from whatever came back; a shortfall shows here and in the exit
    // status.
    if (!workersOk || outcomes.size() != jobs.size()) {
        std::fprintf(stderr, "longdraw: --balance: %zu of %zu duels came back from the workers\n",
                     outcomes.size(), jobs.size());
        status = 1;
    }
    if (options.csv) {
        std::ofstream out{*options.csv};
        out << formatCsv(rows);
        // Closing first flushes the file, so the test below catches late write errors as well as a
        // failed open.
        out.close();
        if (!out) {
            std::fprintf(stderr, "longdraw: --csv: cannot write %s\n", options.csv->c_str());
            status = 1;
        }
    }
    return status;
}
