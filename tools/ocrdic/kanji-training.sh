# The kanji classifier's trainer and sealer, built for the host, and its training settings: sourced by
# build-dic.sh, which trains the shipped dictionary, and by held-skeletons.sh, which must train as it does.
# Needs ROOT.

# Builds mkkanji and sealdic into the folder $1.
build_kanji_tools() {
  g++ -O3 -march=x86-64-v3 -std=c++17 -pthread -I"$ROOT" $(pkg-config --cflags freetype2) -o "$1/mkkanji" \
      "$ROOT/tools/ocrdic/mkkanji.cpp" "$ROOT/platform/tesk32/tesk_net.cpp" "$ROOT/platform/tesk32/tesk_kanji.cpp" \
      $(pkg-config --libs freetype2)
  g++ -O2 -std=c++17 -I"$ROOT" -o "$1/sealdic" "$ROOT/tools/ocrdic/sealdic.cpp" "$ROOT/platform/tesk32/tesk_net.cpp" \
      "$ROOT/platform/tesk32/tesk_kanji.cpp"
}

# Trains with the folder $1's mkkanji into the block $2 from the stroke data $3; further switches follow.
train_kanji() {
  local tools="$1" block="$2" strokes="$3"
  shift 3
  nice -n 10 "$tools/mkkanji" "$block" --fonts "$ROOT/tools/ocrdic/fonts.txt" --draws 8 --threads 3 --dims 200 \
    --temperature 24 --shape moments --strokes "$strokes" --pen-draws 32 --hand 1.6,0.3,0.12 --axes 12 \
    --candidates 32 --rest 1.5 --quad-temperature 32 "$@"
}
