# One generated case for compare_builds.sh: a log of up to 40 lines (numbers of
# many forms, U, I, S, T, K and C lines, a few bad words) on standard output,
# and the settings options, one per line, in the file named second.
#   make_case.py SEED ARGS_FILE > log.fzr
import random, sys, os
r = random.Random(int(sys.argv[1]))
def num():
    k = r.random()
    if k < 0.3: return str(r.randint(-300, 300))
    if k < 0.6: return "%.*f" % (r.randint(0,4), r.uniform(-500, 500))
    if k < 0.75: return "%de%d" % (r.randint(-9,9), r.randint(-40, 40))
    if k < 0.82: return r.choice(["1e300", "-1e308", "2e30", "-1e30", "1e20", "-1e20", "5e-324", "0", "-0", "1.7976931348623157e308"])
    if k < 0.9: return "%.17g" % r.uniform(-1e6, 1e6)
    if k < 0.95: return r.choice(["+3", "3.", ".5", "1,5", "x", "1e", "--1", "1e5000"])
    return str(r.randint(-10**19, 10**19))
names = ["U1","U2","U3","Ux","UR","I1","I2","Ia","Iz","U10","I0", "u1", "i2", "Uąę"]
lines = []
for _ in range(r.randint(1, 40)):
    k = r.random()
    if k < 0.55:
        n = r.choice(names); line = "%s %s %s" % (n, num(), num())
        if r.random() < 0.4: line += r.choice([" b", " k", " B", " x"])
    elif k < 0.7: line = "s %s %s %s" % (r.choice(names), r.choice(names), r.choice(names))
    elif k < 0.82: line = "t %s %s" % (r.choice(names), r.choice(names))
    elif k < 0.92: line = "k %s" % r.choice(names)
    elif k < 0.95: line = r.choice(["", "   ", "c"])
    else: line = r.choice(["zzz", "U", "I1", "s", "t U1"])
    lines.append(line)
sys.stdout.write("\r\n".join(lines) + ("\r\n" if r.random() < 0.8 else ""))
args = []
if r.random() < 0.5: args.append("--grid")
if r.random() < 0.5: args.append("--axes")
if r.random() < 0.4: args += ["--grid-step", r.choice(["40", "1", "0", "100", "7", "-5", "abc", "250"])]
if r.random() < 0.5: args += ["--scale-u", r.choice(["1", "0.5", "10", "1000", "1e-26", "0", "abc", "2e-300", "1e300"])]
if r.random() < 0.5: args += ["--scale-i", r.choice(["1", "0.1", "5", "0", "1e-5", "x"])]
if r.random() < 0.3: args.append("--labels")
if r.random() < 0.3: args.append("--fit")
if r.random() < 0.3: args += ["--answer", "no"]
args += ["--size", r.choice(["300x200", "1128x743", "64x64", "500x400"])]
open(sys.argv[2], "w").write("\n".join(args))
