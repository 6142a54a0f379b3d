/*
 * Runs the game as a child process for one level scene and turns its printed summary into a
 * PlaythroughResult. The call operator checks the scene name, spawns the game with its standard
 * output on a pipe, reads the pipe to the end, collects the exit status and lets ParseSummary fill
 * the result after a normal exit. A game that cannot start, ends abnormally or prints no summary
 * is reported in result.error.
 */
#include "tools/GameProcessRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace tools {

bool GameProcessRunner::ParseSummary(const std::string& output, game::PlaythroughResult& result) {
    // With multiline, ^ and $ match at line breaks, so the summary is found among other output;
    // the first matching line counts.
    static const std::regex line(R"(^level=(\d+) result=(win|lose) score=(\d+) coins=(\d+)$)", std::regex::multiline);
    std::smatch m;
    if (!std::regex_search(output, m, line)) return false;
    result.finished = true;
    result.won = m[2] == "win";
    result.score = std::stoi(m[3]);
    return true;
}

std::string GameProcessRunner::BesideThisTool() {
    std::error_code ec;
    // The link names the running executable, so the lookup does not depend on the working
    // directory.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path game = self.parent_path() / "trolleon";
    return fs::exists(game, ec) ? game.string() : std::string();
}

game::PlaythroughResult GameProcessRunner::operator()(const std::string& sceneName, bool steer) const {
    game::PlaythroughResult result;
    const std::string prefix = "Level ";
    if (sceneName.rfind(prefix, 0) != 0 || sceneName.size() == prefix.size()) {
        result.error = "not a level scene name: " + sceneName;
        return result;
    }
    const std::string number = sceneName.substr(prefix.size());
    // Only digits pass, because the text becomes both an argument and part of a directory name.
    if (number.find_first_not_of("0123456789") != std::string::npos) {
        result.error = "not a level scene name: " + sceneName;
        return result;
    }
    std::error_code ec;
    // Process id, level and mode keep runs apart, as in "trolleon-playthrough-4242-7-free".
    fs::path data = fs::temp_directory_path() / ("trolleon-playthrough-" + std::to_string(::getpid()) + "-" + number +
                                                 (steer ? "-steer" : "-free"));
    fs::remove_all(data, ec);

    // Arguments are passed as they are, with no shell between.
    std::vector<std::string> args = {_game, "--headless", "--autoplay", "--level", number, "--levels", "1",
                                     "--seed", "1", "--data-dir", data.string()};
    if (!steer) args.push_back("--no-steer");
    if (!_resources.empty()) {
        args.push_back("--resources");
        args.push_back(_resources);
    }
    // A run that never ends is a failed level, not a stuck validator.
    args.push_back("--frames");
    // 60 * 240 gives a limit of 14400 frames.
    args.push_back(std::to_string(60 * 240));
    // The pointers lead into the strings of args, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, _game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or the read loop would never see the end of the
    // output.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        // posix_spawn returns the error number itself, so rc is used here and not errno.
        result.error = "cannot start " + _game + ": " + std::strerror(rc);
        return result;
    }
    std::string text;
    std::array<char, 4096> buf;
    // The pipe is emptied before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(out[0], buf.data(), buf.size())) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf.data(), static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    fs::remove_all(data, ec);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = "the game ended abnormally (status " + std::to_string(status) + ")";
        return result;
    }
    if (!ParseSummary(text, result)) result.error = "the run did not reach the finish";
    return result;
}

} // namespace tools
