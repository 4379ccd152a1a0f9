# Read by ctest after the soak's discovered tests: a longer soak (GAMES_SOAK_ACTIONS
# above the 10000 of every build) gets the time it needs, in proportion to the
# actions each of the four shards of a program plays. Without it the timeout stays
# the 120 s of every unit test.
set(games_soak_actions "$ENV{GAMES_SOAK_ACTIONS}")
if(games_soak_actions MATCHES "^[0-9]+$" AND DEFINED soak_tests_TESTS)
  # 10 ms an action of one shard: the AddressSanitizer build's slowest shard, three
  # at a time, plays an action every 1.7 ms (50000 in 86 s), and one on a busier
  # machine took over 120 s for as many; this leaves room for a much busier one.
  math(EXPR games_soak_timeout "(${games_soak_actions} + 3) / 4 * 10 / 1000")
  if(games_soak_timeout GREATER 120)
    foreach(games_soak_test IN LISTS soak_tests_TESTS)
      if(games_soak_test MATCHES "^Programs/Soak\\.")
        set_tests_properties("${games_soak_test}" PROPERTIES TIMEOUT ${games_soak_timeout})
      endif()
    endforeach()
  endif()
endif()
