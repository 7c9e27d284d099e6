// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole-process wall time of the command-line export beside ImageMagick and libvips doing the
// same work: decode, cut the centred square, write the four avatar PNGs. The runs are
// interleaved round by round, so that a busy moment of the machine falls on every tool alike.
// Usage: exportbench ZAVRIX [ROUNDS]

#include "reference.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// The process's inherited environment; spawnAndWait copies it into every child and then adds the
// job's own variables, so a job adds settings without dropping the ones the benchmark was started
// with.
extern char **environ;

namespace {
// The avatar sides in pixels. magick, vipsCrop and vipsThumbnail each write one PNG per entry, so
// adding a side adds an output and a resize step to every peer alike.
const QList<int> sides {48, 56, 73, 128};

// One process to start. Its arguments go to posix_spawnp as they are, with no shell between, so
// ImageMagick's "(" and ")" and vipsthumbnail's "%s" reach the program unquoted.
struct Command
{
    QStringList arguments; // the program first
};

// Commands run one after the other in each lane, the lanes side by side.
struct Job
{
    // runTable groups the times by this name, and Table::ours and Table::targets refer to jobs by
    // it, so two jobs of one table with the same name would pool their times.
    QString name;
    QString shown; // the command lines as printed beside the figures
    // "NAME=value" entries appended after the inherited environment for every command of the job.
    QStringList environment;
    // runJob gives each inner list a thread of its own and runs that list's commands strictly in
    // order, so a job with one lane is a plain serial run.
    QList<QList<Command>> lanes;
    // Here it empties the job's output folder, so every timed run writes into an empty folder.
    std::function<void()> prepare; // untimed, before each run
};

// Starts one command and waits for it, with its standard output thrown away and standard error
// left attached so a tool's complaints still show; true only when the child exited normally with
// status 0, so a crash or a signal counts as a failure.
bool spawnAndWait(const Command &command, const QStringList &environment)
{
    // These byte arrays own the text that argv points into. Every argument is converted before any
    // data() pointer is taken, so growing the list cannot move text out from under argv.
    QList<QByteArray> arguments;
    for (const QString &argument : command.arguments)
        arguments << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QList<QByteArray> variables;
    // Inherited variables first, the job's after them.
    for (char **variable = environ; *variable; ++variable)
        variables << QByteArray(*variable);
    for (const QString &variable : environment)
        variables << variable.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 of the child is opened on /dev/null, so the tools' printing neither costs
    // terminal time nor mixes into the table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH for a bare program name and returns an error number rather than
    // setting errno; nonzero means no child exists, so there is nothing to wait for.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal fails the WIFEXITED test and counts as a failure, like a nonzero
    // exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Wall time of one run of the job in milliseconds; negative when a command failed.
double runJob(const Job &job)
{
    // Runs before the clock starts, so clearing the output folder is never timed.
    if (job.prepare)
        job.prepare();
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    // char rather than bool: std::vector<bool> packs its elements into shared bytes, and the lane
    // threads write their flags concurrently, so each lane needs an element of its own.
    std::vector<char> ok(job.lanes.size(), 1);
    for (int i = 0; i < job.lanes.size(); ++i) {
        // i is captured by value because the loop variable moves on before the thread reads it;
        // job and ok outlive the threads, since every thread is joined below.
        threads.emplace_back([&job, &ok, i] {
            for (const Command &command : job.lanes[i])
                if (!spawnAndWait(command, job.environment))
                    ok[i] = 0;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // Nanoseconds to milliseconds with the fraction kept, e.g. 1234567 ns gives 1.234567 ms.
    const double elapsed = clock.nsecsElapsed() / 1e6;
    // One failed command in any lane turns the whole run into -1, although the time was measured.
    return std::all_of(ok.cbegin(), ok.cend(), [](char lane) { return lane; }) ? elapsed : -1;
}

// Takes the list by value and sorts the copy. An even count averages the two middle values: {4, 1,
// 3, 2} sorts to 1 2 3 4, n = 4, giving (2 + 3) / 2 = 2.5. The -1 of a failed run sorts first and
// pulls the median down.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Mean difference per channel, in percent of the full scale.
double meanError(const QString &a, const QString &b)
{
    // Both pictures are brought to RGB32 so that every pixel reads as one QRgb whatever format the
    // PNG decoded to; alpha plays no part.
    const QImage x = QImage(a).convertToFormat(QImage::Format_RGB32);
    const QImage y = QImage(b).convertToFormat(QImage::Format_RGB32);
    // A file that did not load gives a 0x0 image, so a missing second file also fails the size
    // test and yields -1.
    if (x.isNull() || x.size() != y.size())
        return -1;
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i)
            sum += std::abs(qRed(p[i]) - qRed(q[i])) + std::abs(qGreen(p[i]) - qGreen(q[i]))
                    + std::abs(qBlue(p[i]) - qBlue(q[i]));
    }
    // Divides by the largest possible sum, 255 in each of three channels per pixel. For 128x128
    // pictures that differ by 1 in every channel, sum = 3 * 16384, which gives 100 / 255 = 0.39 %.
    return 100.0 * double(sum) / (3.0 * 255.0 * double(x.width()) * x.height());
}

// Writes the JPEGs at quality 90 on as many threads as there are cores. Thread t takes paths t, t
// + threads, and so on, so no two threads share a file; with a single path, only thread 0 does any
// work.
void writePhotos(const QStringList &paths, const QSize &size)
{
    const int threads = std::max(1, QThread::idealThreadCount());
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&paths, size, t, threads] {
            for (int i = t; i < paths.size(); i += threads) {
                QImageWriter writer(paths[i], "jpeg");
                writer.setQuality(90);
                // The second argument to Reference::photo is the index plus one, so each path in
                // the list gets a value of its own.
                writer.write(Reference::photo(size, quint32(i + 1)));
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
}

// Deletes the folder with everything in it and creates it again. Used as a job's prepare step, so
// outputs of an earlier round never remain, and the tools get a folder that already exists to
// write into.
QString folderIn(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// The centred square of a photo shrunk `by` times while it is decoded, as ImageMagick's
// jpeg:size and libvips' shrink-on-load give it, and as the crop and resize steps then see it.
struct Shrunk
{
    QSize size;
    QRect square;
};

Shrunk shrunk(const QSize &photo, int by)
{
    // QSize divided by a number rounds each side: 8000x6000 by 8 gives 1000x750.
    const QSize size = photo / by;
    const int side = std::min(size.width(), size.height());
    // The largest square, centred. For 1000x750 the side is 750 at (125, 0); for 4000x3000 shrunk
    // by 4 it is also 1000x750, with the square at 125, which is 500 in the full photo.
    return {size, QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side)};
}

// One ImageMagick convert that decodes with the jpeg:size hint, crops the centred square and
// resets the canvas with +repage so later geometry starts at zero. Each side then clones that crop
// inside brackets, resizes and writes the clone, and deletes it, so every avatar comes from the
// same crop rather than from the previous, smaller avatar. The null: output at the end discards
// the image left over.
Command magick(const QString &photo, const Shrunk &at, const QString &out, const QString &base)
{
    QStringList arguments {
            QStringLiteral("convert"),
            QStringLiteral("-define"),
            QStringLiteral("jpeg:size=%1x%2").arg(at.size.width()).arg(at.size.height()),
            photo,
            QStringLiteral("-crop"),
            QStringLiteral("%1x%2+%3+%4")
                    .arg(at.square.width())
                    .arg(at.square.height())
                    .arg(at.square.x())
                    .arg(at.square.y()),
            QStringLiteral("+repage")};
    for (int side : sides)
        arguments << QStringLiteral("(") << QStringLiteral("+clone") << QStringLiteral("-resize")
                  << QStringLiteral("%1x%1").arg(side) << QStringLiteral("-write")
                  << QStringLiteral("%1/%2-%3.png").arg(out, base).arg(side)
                  << QStringLiteral("+delete") << QStringLiteral(")");
    arguments << QStringLiteral("null:");
    return {arguments};
}

// The first command decodes with shrink-on-load and saves the cropped square into a .v file in the
// output folder; every resize then reads that file, so the commands must run in this order in one
// lane.
QList<Command> vipsCrop(const QString &photo, int by, const Shrunk &at, const QString &out,
                        const QString &base)
{
    const QString cut = QStringLiteral("%1/%2-cut.v").arg(out, base);
    QList<Command> commands {
            {{QStringLiteral("vips"), QStringLiteral("crop"),
              QStringLiteral("%1[shrink=%2]").arg(photo).arg(by), cut,
              QString::number(at.square.x()), QString::number(at.square.y()),
              QString::number(at.square.width()), QString::number(at.square.height())}}};
    // The factor is side over the square's width, e.g. 48 / 750 = 0.064, printed with 17
    // significant digits so the text loses none of its precision.
    for (int side : sides)
        commands << Command {{QStringLiteral("vips"), QStringLiteral("resize"), cut,
                              QStringLiteral("%1/%2-%3.png").arg(out, base).arg(side),
                              QString::number(double(side) / at.square.width(), 'g', 17)}};
    return commands;
}

// One vipsthumbnail per side, each given all the photos. --smartcrop centre takes the centred
// square, and %s in the output pattern becomes each input's base name, so p03.jpg gives
// OUT/p03-48.png. Each photo is therefore decoded once per side.
QList<Command> vipsThumbnail(const QStringList &photos, const QString &out)
{
    QList<Command> commands;
    for (int side : sides) {
        QStringList arguments {QStringLiteral("vipsthumbnail"),
                               QStringLiteral("--size"),
                               QStringLiteral("%1x%1").arg(side),
                               QStringLiteral("--smartcrop"),
                               QStringLiteral("centre"),
                               QStringLiteral("-o"),
                               QStringLiteral("%1/%s-%2.png").arg(out).arg(side)};
        commands << Command {arguments + photos};
    }
    return commands;
}

// Only for the printed report: the arguments are joined with spaces and the commands with "; ",
// with no quoting.
QString shown(const QList<Command> &commands)
{
    QStringList lines;
    for (const Command &command : commands)
        lines << command.arguments.join(u' ');
    return lines.join(QStringLiteral("; "));
}

struct Table
{
    QList<Job> jobs;
    // The name of the job the others are compared with; runTable divides every median by this
    // job's median.
    QString ours;
    // Targets: the peer's job name and the largest ratio allowed.
    QList<std::pair<QString, double>> targets;
};

// Times every job once per round. The starting job rotates with the round: with five jobs, round 2
// runs jobs 2, 3, 4, 0 and 1. Then prints each job's median and its ratio to ours, and checks each
// target.
void runTable(const char *title, Table &table, int rounds)
{
    std::map<QString, QList<double>> times;
    for (int round = 0; round < rounds; ++round) {
        // Each round starts with another tool, so none always runs first.
        for (int i = 0; i < table.jobs.size(); ++i) {
            const Job &job = table.jobs[(i + round) % table.jobs.size()];
            const double ms = runJob(job);
            if (ms < 0)
                std::fprintf(stderr, "%s failed\n", qUtf8Printable(job.name));
            // A failed run is still recorded, as -1, and counts toward the median.
            times[job.name] << ms;
        }
    }
    std::printf("\n%s (%d interleaved rounds, median wall time)\n", title, rounds);
    const double ours = median(times[table.ours]);
    for (const Job &job : std::as_const(table.jobs)) {
        const double ms = median(times[job.name]);
        std::printf("  %-34s %8.0f ms  %5.2fx ours\n      %s\n", qUtf8Printable(job.name), ms,
                    ms / ours, qUtf8Printable(job.shown));
    }
    for (const auto &[peer, allowed] : std::as_const(table.targets)) {
        // A target's ratio is ours over the peer's, so lower is better: ours at 700 ms against a
        // peer's 1000 ms gives 0.70, which meets a limit of 0.7.
        const double ratio = ours / median(times[peer]);
        std::printf("  target: ours <= %.2f x %s: %.2f x, %s\n", allowed, qUtf8Printable(peer),
                    ratio, ratio <= allowed ? "met" : "NOT MET");
    }
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: exportbench ZAVRIX [ROUNDS]\n");
        return 2;
    }
    // The program under test, made absolute from the path given.
    const QString zavrix = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // atoi gives 0 for text that is not a number, and max raises that, or any count below one, to
    // one round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // One lane per core for table (b); idealThreadCount can report fewer than one, hence the floor
    // at 1.
    const int lanes = std::max(1, QThread::idealThreadCount());

    // Everything written below lives in this folder, which is removed together with its contents
    // when main returns.
    QTemporaryDir dir;
    std::fprintf(stderr, "Writing the photos...\n");
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    const QSize bigSize(8000, 6000);
    writePhotos({big}, bigSize);
    QStringList photos;
    // The names p00 to p39, zero-padded to two digits; their base names later name each photo's
    // outputs.
    for (int i = 0; i < 40; ++i)
        photos << dir.filePath(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    const QSize photoSize(4000, 3000);
    writePhotos(photos, photoSize);

    // (a) One 48-megapixel photo to the four avatars.
    Table one;
    one.ours = QStringLiteral("zavrix --export");
    {
        const QString out = dir.filePath(QStringLiteral("a-zavrix"));
        const Command command {{zavrix, QStringLiteral("--export"), out, big}};
        // Fields in declaration order: name, printed command, no extra environment, a single lane
        // holding a single command, and the prepare step.
        one.jobs << Job {one.ours, shown({command}), {}, {{command}}, [&dir] {
                             folderIn(dir, QStringLiteral("a-zavrix"));
                         }};
    }
    {
        const QString out = dir.filePath(QStringLiteral("a-vips"));
        const QList<Command> commands
                = vipsCrop(big, 8, shrunk(bigSize, 8), out, QStringLiteral("big"));
        one.jobs << Job {
                QStringLiteral("libvips crop + resize"), shown(commands), {}, {commands}, [&dir] {
                    folderIn(dir, QStringLiteral("a-vips"));
                }};
    }
    {
        const QString out = dir.filePath(QStringLiteral("a-thumb"));
        const QList<Command> commands = vipsThumbnail({big}, out);
        one.jobs << Job {
                QStringLiteral("libvips vipsthumbnail"), shown(commands), {}, {commands}, [&dir] {
                    folderIn(dir, QStringLiteral("a-thumb"));
                }};
    }
    {
        const QString out = dir.filePath(QStringLiteral("a-magick"));
        const Command command = magick(big, shrunk(bigSize, 8), out, QStringLiteral("big"));
        one.jobs << Job {
                QStringLiteral("ImageMagick jpeg:size"), shown({command}), {}, {{command}}, [&dir] {
                    folderIn(dir, QStringLiteral("a-magick"));
                }};
    }
    {
        // What scripts often do: no size hint, so the whole photo is decoded. For comparison
        // only; the targets are set against each peer's fastest form.
        const QString out = dir.filePath(QStringLiteral("a-plain"));
        // A shrink of 1 keeps the full-size geometry: the crop becomes 6000x6000 at (1000, 0).
        Command command = magick(big, shrunk(bigSize, 1), out, QStringLiteral("big"));
        // Removes "-define" and its jpeg:size value, the second and third arguments, so the whole
        // photo is decoded.
        command.arguments.remove(1, 2);
        one.jobs << Job {QStringLiteral("ImageMagick, no size hint"),
                         shown({command}),
                         {},
                         {{command}},
                         [&dir] {
                             folderIn(dir, QStringLiteral("a-plain"));
                         }};
    }
    // ImageMagick given the size hint decodes no more of the photo than zavrix does, and both
    // spend most of their time in libjpeg's entropy decoding of the whole file: the target is
    // to be no slower.
    one.targets = {{QStringLiteral("libvips crop + resize"), 0.7},
                   {QStringLiteral("libvips vipsthumbnail"), 0.7},
                   {QStringLiteral("ImageMagick jpeg:size"), 1.0}};

    // (b) 40 photos of 12 megapixels, four avatars each, on every core. The peers run one
    // process per core with one thread each.
    Table many;
    many.ours = QStringLiteral("zavrix --export");
    {
        const QString out = dir.filePath(QStringLiteral("b-zavrix"));
        // One process is given all forty photos in a single lane, and no thread-limit variables
        // are set for it.
        const Command command {QStringList {zavrix, QStringLiteral("--export"), out} + photos};
        many.jobs << Job {many.ours,
                          QStringLiteral("%1 --export OUT p00.jpg ... p39.jpg").arg(zavrix),
                          {},
                          {{command}},
                          [&dir] {
                              folderIn(dir, QStringLiteral("b-zavrix"));
                          }};
    }
    const int by = 4; // 4000x3000: the square starts at 500, on whole blocks of 4, not of 8
    // These limit each tool to one thread, so that the peers' parallelism comes only from the
    // lanes.
    const QStringList oneThread {QStringLiteral("VIPS_CONCURRENCY=1"),
                                 QStringLiteral("MAGICK_THREAD_LIMIT=1"),
                                 QStringLiteral("OMP_NUM_THREADS=1")};
    {
        const QString out = dir.filePath(QStringLiteral("b-vips"));
        QList<QList<Command>> perLane(lanes);
        // Photo i goes to lane i % lanes; with 8 lanes, lane 0 gets p00, p08, ..., p32. Each
        // photo's crop and its four resizes stay together in one lane, in order, and its base name
        // keeps its files apart from the other photos' in the shared folder.
        for (int i = 0; i < photos.size(); ++i)
            perLane[i % lanes] << vipsCrop(photos[i], by, shrunk(photoSize, by), out,
                                           QFileInfo(photos[i]).completeBaseName());
        many.jobs << Job {
                QStringLiteral("libvips crop + resize"),
                QStringLiteral("%1 lanes, VIPS_CONCURRENCY=1, per photo: %2")
                        .arg(lanes)
                        .arg(shown(vipsCrop(QStringLiteral("pNN.jpg"), by, shrunk(photoSize, by),
                                            QStringLiteral("OUT"), QStringLiteral("pNN")))),
                oneThread, perLane, [&dir] {
                    folderIn(dir, QStringLiteral("b-vips"));
                }};
    }
    {
        const QString out = dir.filePath(QStringLiteral("b-thumb"));
        QList<QList<Command>> perLane;
        for (int lane = 0; lane < lanes; ++lane) {
            QStringList share;
            // The same striding as the other peers, but each lane's share goes to one
            // vipsthumbnail per side. A lane whose share is empty still gets its four commands,
            // with no photos named.
            for (int i = lane; i < photos.size(); i += lanes)
                share << photos[i];
            perLane << vipsThumbnail(share, out);
        }
        many.jobs << Job {QStringLiteral("libvips vipsthumbnail"),
                          QStringLiteral("%1 lanes, VIPS_CONCURRENCY=1, per lane: %2")
                                  .arg(lanes)
                                  .arg(shown(vipsThumbnail({QStringLiteral("PHOTOS...")},
                                                           QStringLiteral("OUT")))),
                          oneThread, perLane, [&dir] {
                              folderIn(dir, QStringLiteral("b-thumb"));
                          }};
    }
    {
        const QString out = dir.filePath(QStringLiteral("b-magick"));
        QList<QList<Command>> perLane(lanes);
        for (int i = 0; i < photos.size(); ++i)
            perLane[i % lanes] << magick(photos[i], shrunk(photoSize, by), out,
                                         QFileInfo(photos[i]).completeBaseName());
        many.jobs << Job {
                QStringLiteral("ImageMagick jpeg:size"),
                QStringLiteral("%1 lanes, MAGICK_THREAD_LIMIT=1, per photo: %2")
                        .arg(lanes)
                        .arg(shown({magick(QStringLiteral("pNN.jpg"), shrunk(photoSize, by),
                                           QStringLiteral("OUT"), QStringLiteral("pNN"))})),
                oneThread, perLane, [&dir] {
                    folderIn(dir, QStringLiteral("b-magick"));
                }};
    }
    // Table (b) has no target for ImageMagick; its figures are printed for comparison only.
    many.targets = {{QStringLiteral("libvips crop + resize"), 0.8},
                    {QStringLiteral("libvips vipsthumbnail"), 0.8}};

    std::printf("Command-line export, whole process; %d cores\n", lanes);
    runTable("(a) one 8000x6000 JPEG to 48, 56, 73 and 128 px PNGs", one, rounds);
    // The outputs agree: the largest avatar of each peer beside ours.
    std::printf("  128 px avatar, mean difference from ours:");
    // The a-* folders still hold the outputs of the last round of table (a), because a folder is
    // emptied only before its own job runs. meanError's -1 prints as -1.00 % when a file is
    // missing or differs in size.
    for (const auto &[folder, name] :
         {std::pair {"a-vips", "big-128.png"}, std::pair {"a-thumb", "big-128.png"},
          std::pair {"a-magick", "big-128.png"}, std::pair {"a-plain", "big-128.png"}})
        std::printf(" %s %.2f %%", folder,
                    meanError(dir.filePath(QStringLiteral("a-zavrix/big-128.png")),
                              dir.filePath(QStringLiteral("%1/%2").arg(folder, name))));
    std::printf("\n");
    // Always ends with 0, whatever the targets show.
    runTable("(b) 40 JPEGs of 4000x3000 to 48, 56, 73 and 128 px PNGs each", many, rounds);
    return 0;
}
