// modellib: the model runner. DOMODEL (estimate/estimate.h) executes one
// MODEL statement: for each entry of its run list it holds the entry's
// reduced parameters at their values, writes the run heading and calls
// MAXIMIZE_IT, which sets up the run's work arrays, reads the start file,
// runs the chain of optimisers (estimate/hills*.cpp), asks the variance,
// confidence-limit, report and plot modules for what the settings want, runs
// the THEN and POST_RUN blocks and stores the per-run result symbols.
//
// Called by the statement runner (ST_MODEL). The routines below are the
// runner's steps, declared for its tests.
#pragma once
#include <cstdint>

#include "estimate/estimate.h"
#include "estimate/startfile.h"  // read_start_file

// The heading's settings come from the heading part of the model's options.
void INSTANCE_MESSAGE(MODEL_PTR M, RUNLIST_PTR RL, const run_options& O);
void MAXIMIZE_IT(MODEL_PTR M, int32_t RUN, int32_t XSURF, int32_t YSURF, int32_t SLINE,
                 STATEMENT_PTR THENLIST);
void REDUCE_PARAMS(MODEL_PTR M, REDUCE_PTR R, RUNLIST_PTR RL, int32_t& XSURF, int32_t& YSURF);
void RESET_PARAMS(MODEL_PTR M);
// Makes chain step K current (METHODk and its limits); true when the chain
// is exhausted. Whether the chain starts again at METHOD1 comes from the
// step part of the run's options, read as the step begins.
bool SETMETHOD(int32_t& K, NP_PWORK_ARRAY START, NP_PWORK_ARRAY P, int32_t N, const run_options& O);
void DIMENSION_OBJECTS(MODEL_PTR M);
// The defaults of the bounds come from the bounds part of the run's options,
// read here; without the record, a record of its own.
void SETUP_OBJECTS(MODEL_PTR M, run_options& O);
void SETUP_OBJECTS(MODEL_PTR M);
void DISPOSE_OF_OBJECTS(MODEL_PTR M);
// M (when given) names the parameter and the line of its PARAM in the messages.
void CHECK_START_RANGE(int32_t N, NP_PWORK_ARRAY START, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX,
                       MODEL_PTR M = nullptr);
void COPY_SESQS(bool INVERTED, int32_t N, REAL_A_PTR VCV_MAT, NP_PWORK_ARRAY SESQ);
void COPY_OBJECTS(int32_t RUN, int32_t N, MODEL_PTR M, bool INVERTED);
