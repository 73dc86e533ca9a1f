// Bad input of every kind, through the built program: each run ends soon,
// with status 0 and nothing on standard error.
#include <signal.h>
#include <sys/wait.h>

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "process.h"
#include "text.h"

namespace {

struct HostileCase {
  const char* name;
  std::string input;
};

std::string random_bytes(unsigned seed, std::size_t size) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Runs forel and expects it to end by itself within seconds, with status
// 0 and nothing on standard error.
test::Result run_to_a_clean_end(test::Launch launch) {
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(test::exited_with(r, 0)) << r.status;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("\f\nNumber of elements: ", 0), 0u);
  return r;
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, EndsCleanly) {
  test::Launch launch;
  launch.input = GetParam().input;
  run_to_a_clean_end(launch);
}

const std::string digits(2000, '9');

INSTANTIATE_TEST_SUITE_P(
    Inputs, Hostile,
    ::testing::Values(
        HostileCase{"RandomBytes1", random_bytes(1, 4096)},
        HostileCase{"RandomBytes2", random_bytes(2, 65536)},
        HostileCase{"RandomBytesAfterNumbers",
                    "50\n100\n" + random_bytes(3, 20000)},
        HostileCase{"NulBytes", std::string(5000, '\0')},
        HostileCase{"NulInsideNumbers", std::string("5\0\n9\0\n0.5\0\n", 11)},
        HostileCase{"LongLineOfSpaces", std::string(100000, ' ') + "20\n" +
                                            std::string(100000, ' ') + "50\n"},
        HostileCase{"LongLineOfGarbage", std::string(100000, 'x') + "\n"},
        HostileCase{"LongLineOfKeys",
                    "30\n60\n" + std::string(100000, 'k') + "\n"},
        HostileCase{"LongDecimal",
                    digits + "\n" + digits + "\n" + digits + "\n"},
        HostileCase{"LongOctal", "0" + std::string(2000, '7') + "\n0" +
                                     std::string(2000, '7') + "\n"},
        HostileCase{"LongHex", "0x" + std::string(2000, 'f') + "\n0X" +
                                   std::string(2000, 'F') + "\n"},
        HostileCase{"HugeNegative",
                    "-" + digits + "\n-" + digits + "\n-" + digits + "\n"},
        HostileCase{"HugeCoefficient",
                    "40\n100\n1" + std::string(3000, '0') + "\n"},
        HostileCase{"TinyCoefficient",
                    "40\n100\n0." + std::string(3000, '0') + "1\n"},
        HostileCase{"SignsAlone", "+\n-\n"},
        HostileCase{"HexPrefixAlone", "0x\n0x\n0x\n"},
        HostileCase{"LoneDot", "20\n30\n.\n"},
        HostileCase{"ExponentWithoutDigits", "20\n30\n1e\n"},
        HostileCase{"ExponentSignWithoutDigits", "20\n30\n2e+\n"},
        HostileCase{"NanAndInf", "nan\ninf\n"},
        HostileCase{"NanCoefficient", "20\n30\nnan\n"},
        HostileCase{"InfCoefficient", "20\n30\n-inf\n"},
        HostileCase{"NegativeCoefficient", "20\n30\n-0.9\n"},
        HostileCase{"Range32767", "100\n32767\n1.5\n"},
        HostileCase{"RangeMinimum", "100\n-32768\n"},
        HostileCase{"EscapeSequencesEverywhere",
                    "10\n50\n" + test::repeated("\x1b[A\x1bOP\x1b[15~", 300)},
        HostileCase{"CarriageReturns", "10\r\n50\r\n0.7\r\n"},
        HostileCase{"NoFinalNewline", "10\n50\n0.7"}),
    [](const auto& info) { return std::string(info.param.name); });

// ESC [ and 32 MB of parameter bytes after the sample's numbers: the key
// is cut at its cap and the rest streams through. The program's memory
// must not grow with the sequence: 32 MB take no more than 4 MB do.
TEST(HostileKeys, AnEndlessEscapeSequenceTakesConstantMemory) {
  long peak_kb[2] = {};
  for (int i = 0; i < 2; i++) {
    test::Launch launch;
    launch.input = "5\n10\n\x1b[";
    launch.filler_bytes = std::size_t{i ? 32u : 4u} << 20;
    launch.filler = '1';
    launch.timeout_ms = 60000;
    const test::Result r = run_to_a_clean_end(launch);
    EXPECT_NE(r.out.find("\nList of All Tacsons: "), std::string::npos);
    peak_kb[i] = r.max_rss_kb;
  }
  EXPECT_LT(peak_kb[1] - peak_kb[0], 8 << 10)
      << peak_kb[0] << " " << peak_kb[1];
}

// A closed or empty input is end of input, so the whole dialogue runs
// through with its defaults.
TEST(HostileStdin, DevNullIsEndOfInput) {
  test::Launch launch;
  launch.stdin_path = "/dev/null";
  const test::Result r = run_to_a_clean_end(launch);
  EXPECT_NE(r.out.find("N=100; Range=1--0 ..."), std::string::npos);
  EXPECT_NE(r.out.find("\nStopped at radius 0. Left without tacsons: \n"),
            std::string::npos);
}

// Input that arrives late on a non-blocking standard input is waited for,
// not taken for the end.
TEST(HostileStdin, ANonBlockingInputIsWaitedFor) {
  test::Launch launch;
  launch.input = "5\n10\n";
  launch.stdin_nonblocking = true;
  launch.input_delay_ms = 300;
  const test::Result r = run_to_a_clean_end(launch);
  EXPECT_NE(r.out.find("N=5; Range=1--10 ..."), std::string::npos);
}

// A read that fails (here a directory: EISDIR) is an error, not the end.
TEST(InputErrors, AnUnreadableInputFailsTheRun) {
  test::Launch launch;
  launch.stdin_path = "/";
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(test::exited_with(r, 1));
  EXPECT_EQ(r.err, "forel: read error: Is a directory\n");
  EXPECT_EQ(r.out, "\f\nNumber of elements: ");
}

TEST(OutputErrors, AFullDiskFailsTheRun) {
  test::Launch launch;
  launch.input = "5\n10\n";
  launch.stdout_path = "/dev/full";
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1);
  EXPECT_EQ(r.err, "forel: write error: No space left on device\n");
}

TEST(OutputErrors, AClosedPipeEndsTheRunBySigpipe) {
  test::Launch launch;
  launch.input = "5\n10\n";
  launch.stdout_closed = true;
  const test::Result r = test::run_forel(launch);
  EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGPIPE);
  EXPECT_EQ(r.err, "");
}

}  // namespace
