# --compare runs both settings on the same seeds and prints both: per checkpoint the medians of
# A and B side by side; the plot sheet names both runs by their flags.
file(MAKE_DIRECTORY ${WORK})
set(plot ${WORK}/compare.svg)
execute_process(COMMAND ${SIM} --players 4 --attempts 300 --checkpoints 3 --threads 2 --plot ${plot}
                        --compare "--item-price IronOre=200 --no-sell"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]+" rows "${out}")
list(LENGTH rows count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 4 OR NOT out MATCHES "^checkpoint,attempts_a,attempts_b,record_a,record_b,record_diff,")
  message(FATAL_ERROR "ferrowin-sim --compare: exit ${rc}, ${count} rows: ${out}${err}")
endif()
# Outputs and threads change no result, so they are left out of the run's name.
if(NOT err MATCHES "A \\(--players 4 --attempts 300 --checkpoints 3\\)")
  message(FATAL_ERROR "ferrowin-sim --compare does not name run A: ${err}")
endif()
if(NOT err MATCHES "B \\(A with --item-price IronOre=200 --no-sell\\)")
  message(FATAL_ERROR "ferrowin-sim --compare does not name run B: ${err}")
endif()
# Without selling B's players earn nothing past the start, so B's median money is not A's.
list(GET rows 3 last)
string(REPLACE "," ";" cells "${last}")
list(GET cells 6 moneyA)
list(GET cells 7 moneyB)
if(moneyA STREQUAL moneyB)
  message(FATAL_ERROR "ferrowin-sim --compare: the same money in A and B: ${last}")
endif()
file(READ ${plot} svg)
if(NOT svg MATCHES "A = --players 4" OR NOT svg MATCHES "B = A with --item-price IronOre=200 --no-sell")
  message(FATAL_ERROR "ferrowin-sim --compare: the sheet does not name both runs")
endif()

# The milestones report: a row per player, then reached, p10, p50 and p90.
execute_process(COMMAND ${SIM} --players 3 --attempts 300 --report milestones
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]+" rows "${out}")
list(LENGTH rows count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 8 OR NOT out MATCHES "^row,level10_attempts,level20_attempts,level30_attempts"
   OR NOT out MATCHES "\nreached,")
  message(FATAL_ERROR "ferrowin-sim --report milestones: exit ${rc}, ${count} rows: ${out}${err}")
endif()
