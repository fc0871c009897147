/*
 * Fills the shared job list with the heroine jobs first, then the enemy jobs.
 */
#include "Assets.hpp"

void addHeroineJobs(std::vector<Job>& jobs, const std::string& data);
void addEnemyJobs(std::vector<Job>& jobs, const std::string& data);

void addCharacterJobs(std::vector<Job>& jobs, const std::string& data)
{
    addHeroineJobs(jobs, data);
    addEnemyJobs(jobs, data);
}
