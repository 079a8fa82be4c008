# Generated cases for the comparisons of two builds (compare_builds.sh) and of
# the page against the desktop (tests/web/differential.mjs): a log of up to 40
# lines (numbers of many forms, U, I, S, T, K and C lines, a few bad words),
# the settings options, one per line, and the environment, one VAR=value a
# line. A case is written with the decimal separator of its locale: a comma
# case (LC_ALL=pl_PL.UTF-8) writes its numbers and scale boxes with commas,
# and now and then a point, as a student used to the other locale would.
#   make_case.py SEED ARGS_FILE [ENV_FILE] > log.fzr
#   make_case.py --many FIRST LAST FOLDER    FOLDER/SEED/{log.fzr,args,env}
import os
import random
import sys

NAMES = ["U1", "U2", "U3", "Ux", "UR", "I1", "I2", "Ia", "Iz", "U10", "I0", "u1", "i2", "Uąę"]


def make(seed):
    """The log's text, the settings options and the environment of one seed."""
    r = random.Random(seed)
    comma = r.random() < 0.4
    sep, other = (",", ".") if comma else (".", ",")

    def local(text):
        # Mostly the locale's separator; sometimes the other one, which the
        # program must refuse the same way in both builds.
        return text.replace(".", sep if r.random() < 0.95 else other)

    def num():
        k = r.random()
        if k < 0.3: return str(r.randint(-300, 300))
        if k < 0.6: return local("%.*f" % (r.randint(0, 4), r.uniform(-500, 500)))
        if k < 0.75: return "%de%d" % (r.randint(-9, 9), r.randint(-40, 40))
        if k < 0.8:
            return local(r.choice(["1e300", "-1e308", "2e30", "-1e30", "1e20", "-1e20", "5e-324", "0", "-0",
                                   "1.7976931348623157e308", "2.5e-3", "-7.25E+2", "4.9406564584124654e-324"]))
        if k < 0.86: return local("%.17g" % r.uniform(-1e6, 1e6))
        if k < 0.89: return local("%.*e" % (r.randint(0, 18), r.uniform(-1, 1) * 10 ** r.randint(-30, 30)))
        if k < 0.91: return local("0.%s" % "".join(r.choice("0123456789") for _ in range(r.randint(15, 30))))
        if k < 0.95:
            return r.choice(["+3", "3.", "3,", ".5", ",5", "1,5", "1.5", "x", "1e", "--1", "1e5000", "1e-5000",
                             "0x10", "1_0", "٣", "1e+", "+", "-"])
        return str(r.randint(-10 ** 19, 10 ** 19))

    lines = []
    for _ in range(r.randint(1, 40)):
        k = r.random()
        if k < 0.55:
            line = "%s %s %s" % (r.choice(NAMES), num(), num())
            if r.random() < 0.4: line += r.choice([" b", " k", " B", " x"])
        elif k < 0.7: line = "s %s %s %s" % (r.choice(NAMES), r.choice(NAMES), r.choice(NAMES))
        elif k < 0.82: line = "t %s %s" % (r.choice(NAMES), r.choice(NAMES))
        elif k < 0.92: line = "k %s" % r.choice(NAMES)
        elif k < 0.95: line = r.choice(["", "   ", "c"])
        else: line = r.choice(["zzz", "U", "I1", "s", "t U1"])
        lines.append(line)
    text = "\r\n".join(lines) + ("\r\n" if r.random() < 0.8 else "")

    args = []
    if r.random() < 0.5: args.append("--grid")
    if r.random() < 0.5: args.append("--axes")
    if r.random() < 0.4: args += ["--grid-step", r.choice(["40", "1", "0", "100", "7", "-5", "abc", "250", " 12"])]
    if r.random() < 0.5:
        args += ["--scale-u", local(r.choice(["1", "0.5", "10", "1000", "1e-26", "0", "abc", "2e-300", "1e300",
                                              "2.5", "0.001"]))]
    if r.random() < 0.5: args += ["--scale-i", local(r.choice(["1", "0.1", "5", "0", "1e-5", "x", "0.25"]))]
    if r.random() < 0.3: args.append("--labels")
    if r.random() < 0.3: args.append("--fit")
    if r.random() < 0.3: args += ["--answer", "no"]
    args += ["--size", r.choice(["300x200", "1128x743", "64x64", "500x400", "1x1", "37x251"])]
    # The waveforms mostly on small surfaces, to keep a run of thousands short.
    if r.random() < 0.8: args += ["--waveform-size", r.choice(["320x240", "160x64", "600x400", "41x7"])]
    env = ["LC_ALL=pl_PL.UTF-8" if comma else "LC_ALL=C"]
    return text, args, env


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    if sys.argv[1] == "--many":
        first, last, folder = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
        for seed in range(first, last + 1):
            text, args, env = make(seed)
            case = os.path.join(folder, str(seed))
            os.makedirs(case, exist_ok=True)
            write(os.path.join(case, "log.fzr"), text)
            write(os.path.join(case, "args"), "\n".join(args) + "\n")
            write(os.path.join(case, "env"), "\n".join(env) + "\n")
    else:
        text, args, env = make(int(sys.argv[1]))
        sys.stdout.buffer.write(text.encode("utf-8"))
        write(sys.argv[2], "\n".join(args))
        if len(sys.argv) > 3:
            write(sys.argv[3], "\n".join(env) + "\n")
