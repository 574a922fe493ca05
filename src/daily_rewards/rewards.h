/*
 * Describes rewards, finds them by day and defines how they are handed out. Configs are loaded as
 * data and become Reward objects, which share an interface with RewardPool, so callers need not
 * know whether a reward is fixed or chosen from several. The repository returns a reward for a
 * day, and a handler decides from that interface whether the reward is its own.
 */
#pragma once

#include <map>

#include "engine/ui/sprite.h"
#include "framework/framework.h"

namespace Zavrolen::DailyRewards {

class IReward {
public:
    virtual ~IReward() = default;

    virtual const std::string& Type() const = 0;
    virtual const std::string& Id() const = 0;
    virtual const std::string& Description() const = 0;
    virtual int Amount() const = 0;
    virtual Sprite Icon() const = 0;
};

using RewardList = std::vector<std::shared_ptr<IReward>>;

struct RewardConfig {
    void Describe(Fields& fields);
    std::shared_ptr<IReward> GetReward() const;

    // Compared as exact text by RewardPool and RewardHandlerBase, so the spelling must match,
    // capitals included.
    std::string type;
    std::string id;
    std::string description;
    int amount = 1;
    Sprite sprite;
};

class Reward : public IReward {
public:
    explicit Reward(RewardConfig values) : values_(std::move(values)) {}

    const std::string& Type() const override { return values_.type; }
    const std::string& Id() const override { return values_.id; }
    const std::string& Description() const override { return values_.description; }
    int Amount() const override { return values_.amount; }
    Sprite Icon() const override { return values_.sprite; }

private:
    RewardConfig values_;
};

/// Stands for one of several rewards: the one already claimed, else the first still locked, else the fallback.
class RewardPool final : public IReward {
public:
    using IdTest = std::function<bool(const std::string& id)>;

    // Throws std::invalid_argument if the list holds a null or the fallback is null; the getters
    // rely on this. The tests may already run inside the constructor, so they must be callable by
    // then.
    RewardPool(RewardList rewards, std::shared_ptr<IReward> fallbackReward, IdTest isUnlocked, IdTest isClaimed,
               std::string typeToCheck);

    // Call it after a reward is claimed or unlocked, or the pool keeps showing its earlier choice.
    void Refresh();

    // The text getters return references into the selected reward. The pool keeps that reward
    // alive, but after Refresh an earlier reference may describe one that is no longer selected.
    const std::string& Type() const override { return currentSelectedReward_->Type(); }
    const std::string& Id() const override { return currentSelectedReward_->Id(); }
    const std::string& Description() const override { return currentSelectedReward_->Description(); }
    int Amount() const override { return currentSelectedReward_->Amount(); }
    Sprite Icon() const override { return currentSelectedReward_->Icon(); }

private:
    RewardList rewards_;
    std::shared_ptr<IReward> fallbackReward_;
    // Not null once the constructor is done, because Refresh ends with the fallback if nothing
    // else fits.
    std::shared_ptr<IReward> currentSelectedReward_;
    IdTest isUnlocked_;
    IdTest isClaimed_;
    std::string typeToCheck_;
};

RewardList RewardsOf(const std::vector<RewardConfig>& configs);

struct RewardPoolConfig {
    void Describe(Fields& fields);
    // Builds new Reward objects on each call, so two calls share none.
    RewardList GetPoolRewards() const { return RewardsOf(configRewards); }
    std::shared_ptr<IReward> GetFallbackReward() const { return fallbackReward.GetReward(); }

    std::vector<RewardConfig> configRewards;
    RewardConfig fallbackReward;
};

struct DailyRewardConfig : Object {
    std::string Id;
    /// In the order of the days.
    RewardList Rewards;
};

class IDailyRewardRepository {
public:
    virtual ~IDailyRewardRepository() = default;

    /// Days count from 1. Null for a day without a reward.
    virtual std::shared_ptr<IReward> GetRewardForDay(int day) const = 0;
    virtual void Refresh() = 0;
};

class DailyRewardRepository : public Object, public IDailyRewardRepository {
public:
    void Describe(Fields& fields) { fields.Inject(config_); }

    std::shared_ptr<IReward> GetRewardForDay(int day) const override;
    void Refresh() override;

private:
    Ref<DailyRewardConfig> config_;
};

/// Grants a claimed reward.
class IRewardHandler {
public:
    virtual ~IRewardHandler() = default;
    virtual bool CanHandle(const IReward& reward) const = 0;
    virtual void Handle(const IReward& reward) = 0;
};

// Accepts rewards of type Base and grants nothing for them, which still ends the search for a
// handler.
class RewardHandlerBase : public Object, public IRewardHandler {
public:
    bool CanHandle(const IReward& reward) const override { return reward.Type() == "Base"; }
    void Handle(const IReward&) override {}
};

class IRewardCondition {
public:
    virtual ~IRewardCondition() = default;
    virtual bool Available() const = 0;
};

}  // namespace Zavrolen::DailyRewards
