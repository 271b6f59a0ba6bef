-- The host schema of version 1 as that version's program created it on mysql; the upgrade tests start here.
-- Statements end with ";" at the end of a line; the schemainfo row is added by the test.

CREATE TABLE `employee` (
  `employeeid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `active` ENUM('Y','N') NOT NULL DEFAULT 'Y',
  `address` VARCHAR(200),
  `birthdate` DATE,
  `children` SMALLINT,
  `city` VARCHAR(50),
  `code` VARCHAR(20),
  `regcode` VARCHAR(20),
  `regcodeissuer` VARCHAR(20),
  `coefficient` DOUBLE NOT NULL DEFAULT 1,
  `description` VARCHAR(200),
  `education` VARCHAR(20),
  `email` VARCHAR(100),
  `firstname` VARCHAR(20) NOT NULL,
  `lastname` VARCHAR(30) NOT NULL,
  `maritalstatus` VARCHAR(1) NOT NULL DEFAULT 's',
  `minsalary` ENUM('Y','N') NOT NULL DEFAULT 'N',
  `phone` VARCHAR(100),
  `vocation` VARCHAR(100),
  `workingfromdate` DATE NOT NULL,
  `workingtodate` DATE NOT NULL,
  `zip` VARCHAR(20),
  `account` VARCHAR(50),
  `bankname` VARCHAR(30),
  `employer` ENUM('Y','N') NOT NULL DEFAULT 'N',
  `previousworkingyears` SMALLINT NOT NULL DEFAULT 0,
  `previousworkingmonths` SMALLINT NOT NULL DEFAULT 0,
  `previousworkingdays` SMALLINT NOT NULL DEFAULT 0,
  `community` VARCHAR(50),
  `personalidentificator` VARCHAR(20),
  `organizationunit` VARCHAR(30),
  `suborganizationunit` VARCHAR(30),
  `workingstateid` INT NOT NULL DEFAULT 1,
  `arrangedsalaryvalue` DOUBLE NOT NULL DEFAULT 0,
  `arrangedpaymentvalue` DOUBLE NOT NULL DEFAULT 0,
  `paymentcode` VARCHAR(30),
  `communitypaymentcode` VARCHAR(30),
  `communitycode` VARCHAR(10),
  `netcoefficient` DOUBLE NOT NULL DEFAULT 1,
  `averagesalaryvalue` DOUBLE NOT NULL DEFAULT 0,
  `officepaymentcode` VARCHAR(30),
  `voluntarypensionname` VARCHAR(50),
  `voluntarypensionbankaccount` VARCHAR(50),
  `voluntarypensionpaymentcode` VARCHAR(30),
  `sex` VARCHAR(1) NOT NULL DEFAULT '',
  `citizenship` VARCHAR(20),
  `educationcode` VARCHAR(10) NOT NULL DEFAULT '',
  `vocationcode` VARCHAR(10),
  `employmenttype` VARCHAR(10),
  `communityworkcode` VARCHAR(10),
  `employeetransportzoneid` BIGINT,
  `contracttype` VARCHAR(30) NOT NULL,
  `startworkingdate` DATE NOT NULL,
  `foreignvocation` VARCHAR(100),
  `birthplace` VARCHAR(50),
  `contactperson` VARCHAR(50),
  `contactrelationship` VARCHAR(30),
  `contactphone` VARCHAR(50),
  `bankdetailchangedate` DATE,
  `bankdetailchangeuserid` BIGINT,
  `namedetailchangedate` DATE,
  `namedetailchangeuserid` BIGINT,
  `contactdetailchangedate` DATE,
  `contactdetailchangeuserid` BIGINT,
  `schoolname` VARCHAR(50),
  `educationalprofile` VARCHAR(50),
  `graduationdate` DATE
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE INDEX `ix_employee_code` ON `employee` (`code`);

CREATE INDEX `ix_employee_personalidentificator` ON `employee` (`personalidentificator`);

CREATE INDEX `ix_employee_zip` ON `employee` (`zip`);

CREATE INDEX `ix_employee_city` ON `employee` (`city`);

CREATE INDEX `ix_employee_birthplace` ON `employee` (`birthplace`);

CREATE INDEX `ix_employee_contracttype` ON `employee` (`contracttype`);

CREATE INDEX `ix_employee_vocation` ON `employee` (`vocation`);

CREATE INDEX `ix_employee_foreignvocation` ON `employee` (`foreignvocation`);

CREATE INDEX `ix_employee_vocationcode` ON `employee` (`vocationcode`);

CREATE INDEX `ix_employee_education` ON `employee` (`education`);

CREATE INDEX `ix_employee_educationcode` ON `employee` (`educationcode`);

CREATE INDEX `ix_employee_organizationunit` ON `employee` (`organizationunit`);

CREATE INDEX `ix_employee_suborganizationunit` ON `employee` (`suborganizationunit`);

CREATE INDEX `ix_employee_community` ON `employee` (`community`);

CREATE INDEX `ix_employee_communitypaymentcode` ON `employee` (`communitypaymentcode`);

CREATE INDEX `ix_employee_communitycode` ON `employee` (`communitycode`);

CREATE INDEX `ix_employee_officepaymentcode` ON `employee` (`officepaymentcode`);

CREATE INDEX `ix_employee_communityworkcode` ON `employee` (`communityworkcode`);

CREATE TABLE `workingstate` (
  `workingstateid` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `code` VARCHAR(2) NOT NULL,
  `description` VARCHAR(50) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE TABLE `employeepreviousworking` (
  `employeepreviousworkingid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `employeeid` BIGINT NOT NULL,
  `employer` VARCHAR(100),
  `workingstartdate` DATE NOT NULL,
  `workingenddate` DATE NOT NULL,
  `relatedcompany` ENUM('Y','N') NOT NULL DEFAULT 'N',
  `contribution4` ENUM('Y','N') NOT NULL DEFAULT 'N',
  `contribution4months` SMALLINT
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE INDEX `ix_employeepreviousworking_employeeid` ON `employeepreviousworking` (`employeeid`);

CREATE TABLE `employeepreviousaveragevalue` (
  `employeepreviousaveragevalueid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `employeeid` BIGINT NOT NULL,
  `year` SMALLINT NOT NULL,
  `month` SMALLINT NOT NULL,
  `workinghours` SMALLINT NOT NULL DEFAULT 0,
  `workingvalue` DOUBLE NOT NULL DEFAULT 0,
  `workinghourprice` DOUBLE NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE INDEX `ix_employeepreviousaveragevalue_employeeid` ON `employeepreviousaveragevalue` (`employeeid`);

CREATE TABLE `employeetransportzone` (
  `employeetransportzoneid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `name` VARCHAR(50) NOT NULL,
  `price` DOUBLE NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE TABLE `zipcityframe` (
  `zipcityframeid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `city` VARCHAR(50),
  `zip` VARCHAR(20)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE TABLE `employeecard` (
  `employeecardid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `employeeid` BIGINT NOT NULL,
  `cardcode` BIGINT NOT NULL,
  `name` VARCHAR(10),
  `active` ENUM('Y','N') NOT NULL DEFAULT 'Y',
  `comment` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE INDEX `ix_employeecard_employeeid` ON `employeecard` (`employeeid`);

CREATE TABLE `employeelogin` (
  `employeeloginid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `employeeid` BIGINT NOT NULL,
  `password` VARCHAR(255) NOT NULL,
  `idstring` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE UNIQUE INDEX `ux_employeelogin_employeeid` ON `employeelogin` (`employeeid`);

CREATE UNIQUE INDEX `ux_employeelogin_idstring` ON `employeelogin` (`idstring`);

CREATE TABLE `binarydata` (
  `binarydataid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `externalid` BIGINT NOT NULL,
  `externaltable` VARCHAR(50) NOT NULL,
  `datatype` VARCHAR(10) NOT NULL,
  `data` LONGBLOB
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE INDEX `ix_binarydata_externaltable_externalid_datatype` ON `binarydata` (`externaltable`, `externalid`, `datatype`);

CREATE TABLE `hostsettings` (
  `hostsettingsid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `section` VARCHAR(100) NOT NULL,
  `ident` VARCHAR(100) NOT NULL,
  `value` VARCHAR(4000)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE UNIQUE INDEX `ux_hostsettings_section_ident` ON `hostsettings` (`section`, `ident`);

CREATE TABLE `hostuser` (
  `userid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `login` VARCHAR(100) NOT NULL,
  `firstname` VARCHAR(50),
  `lastname` VARCHAR(50),
  `active` ENUM('Y','N') NOT NULL DEFAULT 'Y'
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE UNIQUE INDEX `ux_hostuser_login` ON `hostuser` (`login`);

CREATE TABLE `schemainfo` (
  `product` VARCHAR(50) NOT NULL,
  `version` INT NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=cp1250;

CREATE UNIQUE INDEX `ux_schemainfo_product` ON `schemainfo` (`product`);

